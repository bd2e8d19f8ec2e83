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
};

QString terminalReconnectReasonLabel(TerminalReconnectReason reason);
