#include "service_pairing.h"

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "service_app_context.h"
#include "service_auth.h"
#include "service_payloads.h"
#include "service_terminal_connection.h"
#include "service_terminals.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/utils/launch.h"

namespace {
constexpr int kStatusNotFound = 404;

bool wanted(const ServicePairing::StillWanted &isStillWanted)
{
    return !isStillWanted || isStillWanted();
}
} // namespace

QCoro::Task<ServicePairing::Lookup> ServicePairing::lookUp(QString code, StillWanted isStillWanted)
{
    if (!service<ServiceAuth>().isContainsToken()) {
        try {
            co_await service<ServiceAuth>().getNewToken(true);
        } catch (const std::exception &error) {
            logE(QStringLiteral("Failed get new token"), error);
            service<ErrorReporter>().captureException(error);
            co_return Lookup{};
        }
        if (!wanted(isStillWanted))
            co_return Lookup{};
    }

    Request<RootPayload> request(
        [code]() { return service<PayloadsRestClient>().getPayload(code); }, false);
    request.withProgressDialog();
    // Registering the 404 keeps the frame's default alert away from a mistyped code.
    bool isWrongCode = false;
    request.onErrorApi([&isWrongCode](const RequestException &) { isWrongCode = true; },
                       kStatusNotFound);
    const ResponseDetails<RootPayload> details = co_await request.send();
    if (details.response)
        co_return Lookup{Lookup::Outcome::found, *details.response};
    co_return Lookup{isWrongCode ? Lookup::Outcome::wrongCode : Lookup::Outcome::failed,
                     std::nullopt};
}

QCoro::Task<> ServicePairing::pair(RootPayload payload, StillWanted isStillWanted)
{
    service<ServicePayloads>().setData(std::move(payload));
    co_await service<ServiceTerminals>().sendConnect({.withProgressDialog = true});
    service<ServiceTerminalConnection>().startWatch();
    if (wanted(isStillWanted))
        launch(subscribe());
}

QCoro::Task<> ServicePairing::subscribe()
{
    try {
        co_await service<ServiceTerminals>().sendSubscribe({.withProgressDialog = true});
    } catch (const std::exception &e) {
        logE(QStringLiteral("DialogConnect: subscribe не выполнен"), e);
    }
}

void ServicePairing::unbind()
{
    service<ServicePayloads>().clear();
    service<ServiceTerminals>().clear();
    service<ServiceAppContext>().clear();
}
