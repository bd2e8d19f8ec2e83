#pragma once

#include <exception>
#include <source_location>

#include <QObject>
#include <QSet>
#include <QString>

#include "app/view_rules/carousel_auto_scroll.h"
#include "support/libs/images/image_failure.h"

class ImageCacheManager;
class ServiceAppContext;

// What the carousels of network pictures share: the turning index their page view follows, the
// pictures loaded into the image cache ahead of their page, and a picture that fails to load
// put on the context store's failed list, which has the screen rebuilt without it (for good when
// the server answered with no picture, else until the store got it on a later try).
class PictureCarousel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int slideDuration READ slideDuration CONSTANT)

public:
    // Whether a picture already on the failed list is logged again when something else reports
    // it: a promotion's preload and its card both report the same picture.
    enum class RepeatedFailure { logged, quiet };

    int currentIndex() const { return m_autoScroll.currentIndex(); }
    int slideDuration() const { return int(CarouselAutoScroll::kSlideDuration.count()); }
    CarouselAutoScroll &autoScroll() { return m_autoScroll; }

    // The page view's position, in pages.
    Q_INVOKABLE void onPageChanged(qreal page) { m_autoScroll.onPageChanged(page); }
    // The preload of `url` failed; the owner logs under its own name through dropUnloaded.
    virtual void onPreloadFailed(const QString &url, const std::exception &error) = 0;

Q_SIGNALS:
    void currentIndexChanged();
    void jumpTo(int page);
    void slideTo(int page);

protected:
    PictureCarousel(ImageCacheManager &cache, ServiceAppContext &store, RepeatedFailure repeated,
                    QObject *parent = nullptr);

    // Loads the carousel's pictures into the image cache: `reported`, whose failure comes back
    // to onPreloadFailed, then `quiet` (pictures whose cards report it themselves). A picture
    // loads once while it stays among them: every context reaches the carousel, and most change
    // none of its pictures.
    void preloadPictures(const QStringList &reported, const QStringList &quiet = {});
    // "Failed show <url>": the preload of `url` failed.
    void dropUnloaded(const QString &url, const std::exception &error,
                      std::source_location where = std::source_location::current());
    // "errorWidget <url>": a page could not show the picture it got.
    void dropUnshown(const QString &url, const QString &error,
                     std::source_location where = std::source_location::current());

private:
    bool isQuietAbout(const QString &url) const;
    void drop(const QString &url, ImageFailure kind);

    ImageCacheManager &m_cache;
    ServiceAppContext &m_store;
    RepeatedFailure m_repeated;
    CarouselAutoScroll m_autoScroll;
    // The pictures of the last preload.
    QSet<QString> m_preloaded;
};
