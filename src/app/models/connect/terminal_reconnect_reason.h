#pragma once

#include <QString>

// Why the link supervision reconnects. Only the labels reach the outside (log lines and the
// source of the subscribe that ends a reconnect).
enum class TerminalReconnectReason {
    rabbitDisconnect,
    rabbitConsumerLost,
    healthRabbitDown,
    healthPingOffline,
    healthPingRabbitTimeout,
    // The login was refused and is back: what failed for want of it is done again.
    loginRestored,
};

QString terminalReconnectReasonLabel(TerminalReconnectReason reason);
