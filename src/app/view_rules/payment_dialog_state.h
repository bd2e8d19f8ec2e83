#pragma once

#include <optional>

#include <QString>

#include "app/models/app_context/app_context.h"

// What the payment overlay says: waiting for the payment, or thanks with the earned points.
struct PaymentDialogState
{
    bool paid = false;
    // Paid by a known client who earned at least one point.
    bool bonusShown = false;
    // The client's first name; empty for an anonymous guest or a client without a name.
    QString clientName;
    qint64 pointsEarned = 0;

    static PaymentDialogState fromContext(const std::optional<AppContext> &context);
    // The client-name message with its first "%s" replaced; later ones are left as they are.
    static QString withClientName(const QString &message, const QString &name);
};
