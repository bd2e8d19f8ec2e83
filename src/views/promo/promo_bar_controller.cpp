/*
 * Rebuilds the bar's pages and picture lists from the decision made on the stored context, then
 * brings the page turning in line with them. `rebuild()` has to run before `preload()`, which
 * reads the URL lists it fills.
 */
#include "promo_bar_controller.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "app/view_rules/home_screen_decision.h"

PromoBarController::PromoBarController(ImageCacheManager &cache, ServiceAppContext &store,
                                       const ServiceOrvelDesign &design,
                                       const ToolsMapperDecimal &mapper, ToolsEventBus &bus,
                                       QObject *parent)
    : PictureCarousel(cache, store, RepeatedFailure::quiet, parent)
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
    // Remembered because `countChanged` also announces the promotion count, which can change while
    // the number of pages does not.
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
    // `count()` reads the pages model, so this must follow `setPages()`.
    autoScroll().setCount(count());
    if (recounted || promotionsBefore != m_promotionCount)
        Q_EMIT countChanged();
    // Sent after `countChanged`, so the view knows the new count before it jumps. With 3 pages and
    // current index 1, the target is 10 * 3 + 1 = 31.
    if (recounted && count() > 1)
        Q_EMIT jumpTo(keptPage());
    updateTurning();
}

void PromoBarController::updateTurning()
{
    // Nothing moves while nothing can change: one page, or a bar off screen.
    if (m_shown && count() > 1)
        autoScroll().start();
    else
        autoScroll().stop();
}

void PromoBarController::preload()
{
    // A dish photo that does not load is reported by its card.
    preloadPictures(m_coverUrls, m_dishUrls);
}
