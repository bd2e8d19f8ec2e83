/*
 * Forwards the pairing steps to the registered terminal services: the connect is awaited by the
 * caller, the subscription runs detached.
 */
#include "service_terminals_pairing.h"

#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

QCoro::Task<> ServiceTerminalsPairing::sendConnect()
{
    // Failures reach the staff through the request frame's alert; the dialog stays open.
    co_await service<ServiceTerminals>().sendConnect({.withProgressDialog = true});
    // Reached only if the connect did not throw, so a failed one starts no watch.
    service<ServiceTerminalConnection>().startWatch();
}

void ServiceTerminalsPairing::startSubscribe()
{
    // The lambda captures nothing: its closure dies with this statement, while the coroutine may
    // still be suspended.
    launch([]() -> QCoro::Task<> {
        try {
            co_await service<ServiceTerminals>().sendSubscribe({.withProgressDialog = true});
        } catch (const std::exception &e) {
            logE(QStringLiteral("DialogConnect: subscribe не выполнен"), e);
        }
    }());
}
