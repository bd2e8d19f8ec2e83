/*
 * Collects what the client panel shows from an order that has a client; lacking context, order or
 * client, the state keeps its defaults.
 */
#include "client_panel_state.h"

ClientPanelState ClientPanelState::fromContext(const std::optional<AppContext> &context)
{
    ClientPanelState state;
    if (!context || !context->order() || !context->order()->client())
        return state;
    const Order &order = *context->order();
    const Loyalty &loyalty = order.loyalty();
    state.shown = true;
    // A single promotion is enough to turn this mode off.
    state.recommendationsMode =
        !loyalty.recommendations().isEmpty() && loyalty.promotions().isEmpty();
    state.name = order.client()->name();
    state.imageUrl = order.client()->imageUrl();
    state.greetingMessage = loyalty.clientGreetingMessage();
    state.bonusShown = loyalty.bonusEarnEnabled();
    state.pointsTotal = loyalty.clientPointsTotal();
    return state;
}

QString ClientPanelState::message(const QString &recommendationsTitle) const
{
    return recommendationsMode ? recommendationsTitle : greetingMessage;
}

int ClientPanelState::cardHeight() const
{
    // The mode alone calls for the tall card, since message() then returns the title even when
    // there is no greeting.
    return !greetingMessage.isEmpty() || recommendationsMode ? kTallCardHeight : kShortCardHeight;
}
