/*
 * Fills the anonymous guest's panel from the stored context. Without a context the defaults stay,
 * and without an order a default-built Loyalty supplies the values.
 */
#include "anonym_panel_state.h"

AnonymPanelState AnonymPanelState::fromContext(const std::optional<AppContext> &context)
{
    AnonymPanelState state;
    if (!context)
        return state;
    const Loyalty loyalty = context->order() ? context->order()->loyalty() : Loyalty();
    state.greeting = loyalty.anonymousGreetingText();
    state.loyaltyText = loyalty.anonymousLoyaltyText();
    state.qrData = loyalty.anonymousQrData();
    state.shown = !state.greeting.isEmpty() || !state.loyaltyText.isEmpty();
    return state;
}
