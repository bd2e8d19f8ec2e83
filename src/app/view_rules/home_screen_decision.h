#pragma once

#include <optional>

#include <QList>

#include "app/models/app_context/client.h"
#include "app/models/app_context/promotion.h"
#include "app/models/app_context/recommendation.h"

class ServiceAppContext;

// What the home screen shows for the stored context: the idle carousel, or the order screen
// with its client panel, promotion bar and, during payment, the payment overlay.
struct HomeScreenDecision
{
    bool showIdle = false;
    bool showPayment = false;
    std::optional<Client> client;
    QList<Promotion> promotions;
    QList<Recommendation> recommendations;

    bool showPromoBar() const { return !promotions.isEmpty() || !recommendations.isEmpty(); }

    static HomeScreenDecision decide(const ServiceAppContext &store);
};
