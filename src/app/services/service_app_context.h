#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "app/models/app_context/app_context.h"

// Holds the screen context last received from the terminal and announces every change. Never
// persisted: absent after each start until the first context arrives.
class ServiceAppContext
{
public:
    // Stores the context and posts one EventAppContextChanged, also when nothing changed.
    void setContext(AppContext context);
    // Forgets the context without an announcement.
    void clear();

    // Remembers an image that failed to load; the getters leave it out for the rest of the
    // process, also when a later context lists it again.
    void addFailedImageUrl(const QString &url);
    bool isFailedImageUrl(const QString &url) const;

    // The promotions of the current order without those whose image failed, in order.
    QList<Promotion> getPromotions() const;
    // The idle-screen images without those that failed, in order.
    QStringList getGreetingPromoImages() const;

    const std::optional<AppContext> &payload() const { return m_payload; }
    const QStringList &failedImageUrls() const { return m_failedImageUrls; }

private:
    std::optional<AppContext> m_payload;
    QStringList m_failedImageUrls;
};
