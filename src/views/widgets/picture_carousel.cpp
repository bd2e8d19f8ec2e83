/*
 * Loads a carousel's pictures into the image cache and records those that fail. preloadPictures
 * starts a load for each newly listed address, and a failed load of a reported one reaches
 * onPreloadFailed. dropUnloaded and dropUnshown first ask isQuietAbout, then log the error and put
 * the address on the store's failed list. The auto-scroll's signals are passed on as the
 * carousel's own.
 */
#include "picture_carousel.h"

#include <QPointer>

#include "app/services/service_app_context.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"
#include "views/widgets/cached_images.h"

namespace {

// No `carousel` to report to: the failure is left to the picture's card.
QCoro::Task<> preloadInto(ImageCacheManager &cache, QPointer<PictureCarousel> carousel,
                          bool reported, QString url)
{
    // The carousel may be destroyed while the load is suspended, so its QPointer is checked after
    // the co_await. The address is held by value for the same reason; the cache is a plain
    // reference and must outlive the load.
    try {
        co_await cache.getSingleFile(url);
    } catch (const std::exception &error) {
        if (reported && carousel)
            carousel->onPreloadFailed(url, error);
    }
}

} // namespace

PictureCarousel::PictureCarousel(ImageCacheManager &cache, ServiceAppContext &store,
                                 RepeatedFailure repeated, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_store(store)
    , m_repeated(repeated)
{
    connect(&m_autoScroll, &CarouselAutoScroll::currentIndexChanged, this,
            &PictureCarousel::currentIndexChanged);
    connect(&m_autoScroll, &CarouselAutoScroll::jumpTo, this, &PictureCarousel::jumpTo);
    connect(&m_autoScroll, &CarouselAutoScroll::slideTo, this, &PictureCarousel::slideTo);
}

void PictureCarousel::preloadPictures(const QStringList &reported, const QStringList &quiet)
{
    QSet<QString> current;
    current.reserve(reported.size() + quiet.size());
    // The reported list goes first, so an address in both lists is loaded once and its failure is
    // reported.
    for (const QStringList *urls : {&reported, &quiet}) {
        for (const QString &url : *urls) {
            if (current.contains(url))
                continue;
            current.insert(url);
            if (!m_preloaded.contains(url))
                launch(preloadInto(m_cache, this, urls == &reported, url));
        }
    }
    // Addresses that left the lists are forgotten here and load again if they return: after {a,
    // b}, a call with {b, c} starts just c and forgets a.
    m_preloaded = std::move(current);
}

void PictureCarousel::dropUnloaded(const QString &url, const std::exception &error,
                                   std::source_location where)
{
    if (isQuietAbout(url))
        return;
    logE(QStringLiteral("Failed show ") + url, error, where);
    drop(url, imageFailureOf(error));
}

void PictureCarousel::dropUnshown(const QString &url, const QString &error,
                                  std::source_location where)
{
    if (isQuietAbout(url))
        return;
    logE(QStringLiteral("errorWidget ") + url, error, where);
    // A page passes on just a text, so the kind is looked up by address; dropUnloaded gets it from
    // the exception instead.
    drop(url, CachedImages::failureKindOf(url));
}

bool PictureCarousel::isQuietAbout(const QString &url) const
{
    return m_repeated == RepeatedFailure::quiet && m_store.isFailedImageUrl(url);
}

void PictureCarousel::drop(const QString &url, ImageFailure kind)
{
    // An address already on the list keeps the kind it was added with, even where the repeated
    // failure is logged.
    if (!m_store.isFailedImageUrl(url))
        m_store.addFailedImageUrl(url, kind);
}
