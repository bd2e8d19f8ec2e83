/*
 * Runs the start-up sequence of the home screen: payload check, token, connect, watch, subscribe.
 * A failed step goes through reportFailure(), and is then dropped if the terminals turn out to be
 * operational or offered for retry by showErrorRetry(). The retry button starts checkConfig()
 * again from the top, where a token obtained by then is not requested anew.
 */
#include "screen_home_startup.h"

#include <optional>

#include <QPointer>

#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "app/tools/alert_presenter.h"
#include "support/app/registry.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

ScreenHomeStartup::ScreenHomeStartup(ConnectDialogOpener openConnectDialog, QObject *parent)
    : QObject(parent)
    , m_openConnectDialog(std::move(openConnectDialog))
{}

QCoro::Task<> ScreenHomeStartup::checkConfig()
{
    // The object may be destroyed while this coroutine is suspended; the guarded pointer then
    // turns null, which a plain `this` could not show.
    QPointer<ScreenHomeStartup> self(this);
    if (!service<ServicePayloads>().rootPayload()) {
        m_openConnectDialog(false);
        co_return;
    }
    if (service<ServiceTerminals>().isOperational())
        co_return;

    // Carries the error text out of the catch blocks, because C++ forbids co_await inside a
    // handler and the alert has to be awaited.
    std::optional<QString> failure;
    if (!service<ServiceAuth>().isContainsToken()) {
        try {
            co_await service<ServiceAuth>().getNewToken(false);
        } catch (const std::exception &error) {
            failure = reportFailure(QStringLiteral("Failed get new token"), error);
        }
        if (failure) {
            if (!skipBootstrapErrorIfOperational() && self)
                co_await self->showErrorRetry(*failure);
            co_return;
        }
        if (!self)
            co_return;
    }

    try {
        co_await service<ServiceTerminals>().sendConnect(true, false);
    } catch (const std::exception &error) {
        failure = reportFailure(QStringLiteral("Failed connect to terminals"), error);
    }
    if (failure) {
        if (!skipBootstrapErrorIfOperational() && self)
            co_await self->showErrorRetry(*failure);
        co_return;
    }
    if (!self)
        co_return;

    // Started before the subscribe, so that the watch is already on if that step fails.
    service<ServiceTerminalConnection>().startWatch();

    try {
        co_await service<ServiceTerminals>().sendSubscribe(false, ServiceTerminals::kSourceManual,
                                                           true, false);
    } catch (const std::exception &error) {
        failure = reportFailure(QStringLiteral("Failed subscribe to updates"), error);
    }
    // Without a failure the short circuit skips the second test, which could start the watch again
    // and log an error that never happened.
    if (!failure || skipBootstrapErrorIfOperational())
        co_return;
    if (service<ServiceRabbit>().isConsuming())
        logI(QStringLiteral("checkConfig: subscribe не удался, но Rabbit жив — watch активен"));
    else if (self)
        co_await self->showErrorRetry(*failure);
}

// Besides answering, this starts the watch: after a failed token or connect step checkConfig()
// returns before it reaches its own startWatch().
bool ScreenHomeStartup::skipBootstrapErrorIfOperational()
{
    if (!service<ServiceTerminals>().isOperational())
        return false;
    logI(QStringLiteral("checkConfig: контекст уже обновляется, bootstrap-ошибку пропускаем"));
    service<ServiceTerminalConnection>().startWatch();
    return true;
}

QString ScreenHomeStartup::reportFailure(const QString &message, const std::exception &error)
{
    logE(message, error);
    service<ErrorReporter>().captureException(error);
    return errorText(error);
}

QCoro::Task<> ScreenHomeStartup::showErrorRetry(QString errorText)
{
    QPointer<ScreenHomeStartup> self(this);
    // The alert may outlive this object, so the tap handler holds the guarded pointer too.
    AlertSpec alert = AlertSpec::errorRetry(std::move(errorText), [self] {
        if (self)
            launch(self->checkConfig());
    });
    alert.isCancelable = false;
    co_await service<AlertPresenter>().show(std::move(alert));
}
