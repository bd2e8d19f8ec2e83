/*
 * Turns a reconnect reason into its fixed text label through a switch.
 */
#include "terminal_reconnect_reason.h"

QString terminalReconnectReasonLabel(TerminalReconnectReason reason)
{
    switch (reason) {
    case TerminalReconnectReason::rabbitDisconnect:
        return QStringLiteral("rabbit_disconnect");
    case TerminalReconnectReason::rabbitConsumerLost:
        return QStringLiteral("rabbit_consumer_lost");
    // This label is shorter than its enumerator, so labels can't be derived from the enumerator
    // names.
    case TerminalReconnectReason::healthRabbitDown:
        return QStringLiteral("health_rabbit");
    case TerminalReconnectReason::healthPingOffline:
        return QStringLiteral("health_ping_offline");
    case TerminalReconnectReason::healthPingRabbitTimeout:
        return QStringLiteral("health_ping_rabbit_timeout");
    case TerminalReconnectReason::loginRestored:
        return QStringLiteral("login_restored");
    }
    // Reached only by a value outside the listed enumerators, such as a cast integer; it keeps a
    // return on that path.
    return QStringLiteral("rabbit_disconnect");
}
