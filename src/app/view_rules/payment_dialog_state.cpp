/*
 * Derives the overlay's state from the order and fills the client's name into its message.
 */
#include "payment_dialog_state.h"

PaymentDialogState PaymentDialogState::fromContext(const std::optional<AppContext> &context)
{
    // A missing context or order becomes a default Order, so the lines below need no further
    // checks.
    const Order order = context && context->order() ? *context->order() : Order();
    PaymentDialogState state;
    state.paid = order.isPayed();
    state.pointsEarned = order.loyalty().orderPointsEarned();
    state.bonusShown = state.paid && order.client().has_value() && state.pointsEarned >= 1;
    if (order.client())
        state.clientName = order.client()->name();
    return state;
}

QString PaymentDialogState::withClientName(const QString &message, const QString &name)
{
    const qsizetype at = message.indexOf(QStringLiteral("%s"));
    if (at < 0)
        return message;
    // Replaced by position, so a "%s" inside the name itself is left alone.
    return QString(message).replace(at, 2, name);
}
