/*
 * Resolves a pairing code into a payload and sets up or clears the pairing built on it. lookUp
 * gets a token if none is held and asks the payload backend; pair takes the payload found, stores
 * it, connects the terminal, starts the watch and launches subscribe. Between steps both ask the
 * caller's isStillWanted, and unbind clears the stores again.
 */
#include "service_pairing.h"

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/api/token_source.h"
#include "service_app_context.h"
#include "service_payloads.h"
#include "service_terminal_connection.h"
#include "service_terminals.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

namespace {
constexpr int kStatusNotFound = 404;

bool wanted(const ServicePairing::StillWanted &isStillWanted)
{
    return !isStillWanted || isStillWanted();
}
} // namespace

ServicePairing::ServicePairing(Collaborators collaborators)
    : m_with(std::move(collaborators))
{}

QCoro::Task<ServicePairing::Lookup> ServicePairing::lookUp(QString code, StillWanted isStillWanted)
{
    if (!m_with.tokens.isContainsToken()) {
        try {
            co_await m_with.tokens.getNewToken(true);
        } catch (const std::exception &error) {
            logE(QStringLiteral("Failed get new token"), error);
            m_with.reporter.captureException(error);
            co_return Lookup{};
        }
        // Yields the same failed outcome as a token error; the asking dialog is gone by then.
        if (!wanted(isStillWanted))
            co_return Lookup{};
    }

    Request<RootPayload> request(
        m_with.requests,
        [&client = m_with.payloadsClient, code]() { return client.getPayload(code); }, false);
    request.withProgressDialog();
    // Registering the 404 keeps the frame's default alert away from a mistyped code.
    bool isWrongCode = false;
    // The flag lives in the coroutine frame, so the reference stays valid across the await below.
    // Any other error leaves it false and ends as failed.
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
    // Stored before the connect, so it remains when sendConnect throws; the watch and the
    // subscription are then not started.
    m_with.payloads.setData(std::move(payload));
    co_await m_with.terminals.sendConnect({.withProgressDialog = true});
    m_with.connection.startWatch();
    // A dialog closed meanwhile costs only the subscription: the payload, the connection and the
    // watch stay.
    if (wanted(isStillWanted))
        launch(subscribe());
}

QCoro::Task<> ServicePairing::subscribe()
{
    // Nobody awaits this coroutine, so a failure has to be handled here.
    try {
        co_await m_with.terminals.sendSubscribe({.withProgressDialog = true});
    } catch (const std::exception &e) {
        logE(QStringLiteral("DialogConnect: subscribe не выполнен"), e);
    }
}

void ServicePairing::unbind()
{
    m_with.payloads.clear();
    m_with.terminals.clear();
    m_with.appContext.clear();
}
