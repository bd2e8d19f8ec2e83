#include "promo_bar_controller.h"

#include <QPointer>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "app/view_rules/home_screen_decision.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_failure.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"
#include "views/widgets/cached_images.h"

namespace {

QCoro::Task<> preloadCover(ImageCacheManager &cache, QPointer<PromoBarController> bar, QString url)
{
    try {
        co_await cache.getSingleFile(url);
    } catch (const std::exception &error) {
        if (bar)
            bar->onPreloadFailed(url, error);
    }
}

// A dish photo that does not load is reported by its card, which shows the placeholder.
QCoro::Task<> preloadDish(ImageCacheManager &cache, QString url)
{
    try {
        co_await cache.getSingleFile(url);
    } catch (const std::exception &) {
    }
}

} // namespace

PromoBarController::PromoBarController(ImageCacheManager &cache, ServiceAppContext &store,
                                       const ServiceOrvelDesign &design,
                                       const ToolsMapperDecimal &mapper, ToolsEventBus &bus,
                                       QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_store(store)
    , m_design(design)
    , m_pages(mapper)
    , m_refresh(
          bus,
          [this] {
              rebuild();
              preload();
          },
          [this] { rebuild(); })
{
    connect(&m_autoScroll, &CarouselAutoScroll::currentIndexChanged, this,
            &PromoBarController::currentIndexChanged);
    connect(&m_autoScroll, &CarouselAutoScroll::jumpTo, this, &PromoBarController::jumpTo);
    connect(&m_autoScroll, &CarouselAutoScroll::slideTo, this, &PromoBarController::slideTo);
    rebuild();
}

void PromoBarController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    updateTurning();
    Q_EMIT shownChanged();
}

void PromoBarController::rebuild()
{
    const HomeScreenDecision decision = HomeScreenDecision::decide(m_store);
    const bool upperCase = m_design.isDefaultUpperCase();
    const int promotionsBefore = m_promotionCount;
    const bool recounted = m_pages.setPages(
        PromoBarPage::build(decision.promotions, decision.recommendations), upperCase);
    m_promotionCount = int(decision.promotions.size());
    m_coverUrls.clear();
    for (const Promotion &promotion : decision.promotions) {
        if (!promotion.imageUrl().isEmpty())
            m_coverUrls.append(promotion.imageUrl());
    }
    m_dishUrls.clear();
    for (const Recommendation &recommendation : decision.recommendations) {
        if (!recommendation.imageUrl().isEmpty())
            m_dishUrls.append(recommendation.imageUrl());
    }
    m_autoScroll.setCount(count());
    if (recounted || promotionsBefore != m_promotionCount)
        Q_EMIT countChanged();
    if (recounted && count() > 1)
        Q_EMIT jumpTo(keptPage());
    updateTurning();
}

void PromoBarController::updateTurning()
{
    // Nothing moves while nothing can change: one page, or a bar off screen.
    if (m_shown && count() > 1)
        m_autoScroll.start();
    else
        m_autoScroll.stop();
}

void PromoBarController::preload()
{
    for (const QString &url : std::as_const(m_coverUrls)) {
        if (!m_preloaded.contains(url)) {
            m_preloaded.insert(url);
            launch(preloadCover(m_cache, this, url));
        }
    }
    for (const QString &url : std::as_const(m_dishUrls)) {
        if (!m_preloaded.contains(url)) {
            m_preloaded.insert(url);
            launch(preloadDish(m_cache, url));
        }
    }
}

void PromoBarController::dropPromotionImage(const QString &url, ImageFailure kind)
{
    ServiceAppContext &store = m_store;
    if (!store.isFailedImageUrl(url))
        store.addFailedImageUrl(url, kind);
}

void PromoBarController::onPreloadFailed(const QString &url, const std::exception &error)
{
    if (m_store.isFailedImageUrl(url))
        return;
    logE(QStringLiteral("Failed show ") + url, error);
    dropPromotionImage(url, imageFailureOf(error));
}

void PromoBarController::onImageFailed(const QString &url, const QString &error)
{
    // The preload may have reported it already.
    if (m_store.isFailedImageUrl(url))
        return;
    logE(QStringLiteral("errorWidget ") + url, error);
    dropPromotionImage(url, CachedImages::failureKindOf(url));
}
