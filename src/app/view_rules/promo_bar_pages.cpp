/*
 * Cuts the recommendations into pages and then adds one page per promotion, so a built page fills
 * just one of its two members.
 */
#include "promo_bar_pages.h"

bool PromoBarPage::operator==(const PromoBarPage &other) const
{
    return recommendations == other.recommendations && promotion == other.promotion;
}

QList<PromoBarPage> PromoBarPage::build(const QList<Promotion> &promotions,
                                        const QList<Recommendation> &recommendations)
{
    QList<PromoBarPage> pages;
    // mid() stops at the end of the list: 10 dishes give pages of 4, 4 and 2, and no dishes give
    // no page.
    for (qsizetype first = 0; first < recommendations.size(); first += kDishesPerPage)
        pages.append(PromoBarPage{recommendations.mid(first, kDishesPerPage), std::nullopt});
    for (const Promotion &promotion : promotions)
        pages.append(PromoBarPage{{}, promotion});
    return pages;
}
