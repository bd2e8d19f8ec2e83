#pragma once

#include <QList>

#include "app/models/app_context/promotion.h"
#include "app/models/app_context/recommendation.h"

// One page of the promotion bar: a group of up to four recommended dishes, or one promotion.
struct PromoBarPage
{
    static constexpr qsizetype kDishesPerPage = 4;

    QList<Recommendation> recommendations;
    std::optional<Promotion> promotion;

    bool isPromotion() const { return promotion.has_value(); }
    bool operator==(const PromoBarPage &other) const;

    // The dishes in groups of four (the last may be shorter), then each promotion alone.
    static QList<PromoBarPage> build(const QList<Promotion> &promotions,
                                     const QList<Recommendation> &recommendations);
};
