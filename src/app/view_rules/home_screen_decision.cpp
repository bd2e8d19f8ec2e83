/*
 * Turns the stored context into a choice of screen: no context gives the defaults, idle ends the
 * decision early, and the order's data is copied only after both exits.
 */
#include "home_screen_decision.h"

#include "app/services/service_app_context.h"

HomeScreenDecision HomeScreenDecision::decide(const ServiceAppContext &store)
{
    HomeScreenDecision decision;
    const std::optional<AppContext> &context = store.payload();
    if (!context)
        return decision;

    // An unset flag counts as not opened. Idle also needs greeting images; without them the order
    // screen is chosen.
    const bool orderOpened = context->orderOpened().value_or(false);
    if (!orderOpened && !store.getGreetingPromoImages().isEmpty()) {
        decision.showIdle = true;
        return decision;
    }

    const std::optional<Order> &order = context->order();
    decision.showPayment = context->isPaymentScreen() || (order && order->isPayed());
    if (order) {
        decision.client = order->client();
        decision.promotions = store.getPromotions();
        decision.recommendations = order->loyalty().recommendations();
    }
    return decision;
}
