#pragma once

#include <optional>

#include <QString>

#include "app/models/app_context/app_context.h"

// What the anonymous guest's panel shows: the terminal's greeting, the invitation to the
// loyalty programme and the QR code for joining it.
struct AnonymPanelState
{
    // Only a stored context with a greeting or an invitation shows the panel; a QR code alone
    // does not.
    bool shown = false;
    QString greeting;
    QString loyaltyText;
    QString qrData;

    static AnonymPanelState fromContext(const std::optional<AppContext> &context);
};
