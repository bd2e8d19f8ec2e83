#pragma once

#include <chrono>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "app/models/app_context/app_context.h"
#include "failed_image_urls.h"

class Clock;
class ImageCacheManager;
class ToolsEventBus;

// Holds the screen context last received from the terminal and announces every change. Never
// persisted: absent after each start until the first context arrives.
class ServiceAppContext : public QObject
{
public:
    // How often held-out pictures are looked at while one waits for its retry; the clock
    // decides which are due. Tests shorten it and move a manual clock.
    static constexpr std::chrono::milliseconds kDefaultRetryCheck{std::chrono::minutes(1)};

    // Changes are announced on `events`; held-out pictures are fetched again into `images`.
    ServiceAppContext(ToolsEventBus &events, const Clock &clock, ImageCacheManager &images,
                      std::chrono::milliseconds retryCheck = kDefaultRetryCheck);

    // Stores the context and posts one EventAppContextChanged, also when nothing changed.
    void setContext(AppContext context);
    // Forgets the context without an announcement.
    void clear();

    // Holds an image that failed to load out of the getters, also when a later context lists
    // it again: for good when the failure is lasting. Otherwise the image is fetched again
    // into the image cache when its wait is over, out of the guest's sight, and comes back
    // with one EventAppContextChanged once it loaded. A newly failed image is announced the
    // same way, on the next turn of the event loop: the failing view may be inside its own
    // signal.
    void addFailedImageUrl(const QString &url, ImageFailure kind);
    bool isFailedImageUrl(const QString &url) const;

    // The promotions of the current order without those whose image failed, in order.
    QList<Promotion> getPromotions() const;
    // The idle-screen images without those that failed, in order.
    QStringList getGreetingPromoImages() const;

    const std::optional<AppContext> &payload() const { return m_payload; }

private:
    void armRetry();
    void retryDue();
    QCoro::Task<> retry(QString url);

    ToolsEventBus &m_events;
    const Clock &m_clock;
    ImageCacheManager &m_images;
    std::optional<AppContext> m_payload;
    FailedImageUrls m_failedImages;
    const std::chrono::milliseconds m_retryCheck;
    QTimer m_retryTimer;
};
