/*
 * Runs the start-up steps in order as one coroutine: token, connect, watch, subscribe. The first
 * two go through runStep(), where a failure ends the procedure; subscribe uses attempt() directly,
 * because its failure can be tolerated while Rabbit is consuming. Each step may outlast the
 * screen, so the code after a wait works on a copy of the collaborators and reaches the object
 * only through a QPointer. The retry alert starts checkConfig() again from the top, and steps
 * already done are skipped by the checks there.
 */
#include "screen_home_startup.h"

#include <optional>

#include <QPointer>

#include "app/api/token_source.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

ScreenHomeStartup::ScreenHomeStartup(Collaborators collaborators,
                                     ConnectDialogOpener openConnectDialog, QObject *parent)
    : QObject(parent)
    , m_with(collaborators)
    , m_openConnectDialog(std::move(openConnectDialog))
{}

QCoro::Task<> ScreenHomeStartup::checkConfig()
{
    QPointer<ScreenHomeStartup> self(this);
    // A copy: the screen, and this object with it, may go away at every wait below.
    const Collaborators with = m_with;
    if (!with.payloads.rootPayload()) {
        m_openConnectDialog(false);
        co_return;
    }
    if (with.terminals.isOperational())
        co_return;

    if (!with.tokens.isContainsToken()) {
        // The lambda captures nothing and takes the service as a parameter, so the reference is
        // kept in the coroutine's own frame, not in the lambda object.
        const bool hasToken = co_await runStep(
            self, with,
            [](TokenSource &tokens) -> QCoro::Task<> {
                co_await tokens.getNewToken(false);
            }(with.tokens),
            QStringLiteral("Failed get new token"));
        if (!hasToken)
            co_return;
    }

    const bool connected = co_await runStep(
        self, with,
        [](ServiceTerminals &terminals) -> QCoro::Task<> {
            co_await terminals.sendConnect(
                {.withProgressDialog = true, .isShowDefaultErrors = false});
        }(with.terminals),
        QStringLiteral("Failed connect to terminals"));
    if (!connected)
        co_return;

    // Started before subscribing, so the watch is already active if the subscribe below fails and
    // Rabbit carries on alone.
    with.connection.startWatch();

    const std::optional<QString> failure = co_await attempt(
        with.reporter,
        [](ServiceTerminals &terminals) -> QCoro::Task<> {
            co_await terminals.sendSubscribe({.isShowDefaultErrors = false});
        }(with.terminals),
        QStringLiteral("Failed subscribe to updates"));
    // From here the screen may be gone: `with` is still usable, but `self` has to be tested before
    // the alert.
    if (!failure || skipBootstrapErrorIfOperational(with))
        co_return;
    if (with.rabbit.isConsuming())
        logI(QStringLiteral("checkConfig: subscribe не удался, но Rabbit жив — watch активен"));
    else if (self)
        co_await self->showErrorRetry(*failure);
}

// Turns an exception into a returned text, because C++ does not allow co_await inside a catch
// handler and the callers need to await the alert. `step` and the message are taken by value so
// that they live in this coroutine's frame.
QCoro::Task<std::optional<QString>> ScreenHomeStartup::attempt(ErrorReporter &reporter,
                                                               QCoro::Task<> step,
                                                               QString failureMessage,
                                                               std::source_location where)
{
    try {
        co_await std::move(step);
    } catch (const std::exception &error) {
        logE(failureMessage, error, where);
        reporter.captureException(error);
        co_return errorText(error);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ScreenHomeStartup::runStep(QPointer<ScreenHomeStartup> self, Collaborators with,
                                             QCoro::Task<> step, QString failureMessage,
                                             std::source_location where)
{
    // `where` is handed on so that the log entry points at the call in checkConfig() and not at
    // this helper.
    const std::optional<QString> failure =
        co_await attempt(with.reporter, std::move(step), std::move(failureMessage), where);
    // A step that passed still yields false once the screen is gone, which stops the caller before
    // its next step.
    if (!failure)
        co_return !self.isNull();
    // The link check comes before the test of `self`, so a working link gets its watch restarted
    // even when no screen is left to show an alert.
    if (!skipBootstrapErrorIfOperational(with) && self)
        co_await self->showErrorRetry(*failure);
    co_return false;
}

bool ScreenHomeStartup::skipBootstrapErrorIfOperational(const Collaborators &with)
{
    if (!with.terminals.isOperational())
        return false;
    logI(QStringLiteral("checkConfig: контекст уже обновляется, bootstrap-ошибку пропускаем"));
    with.connection.startWatch();
    return true;
}

QCoro::Task<> ScreenHomeStartup::showErrorRetry(QString errorText)
{
    QPointer<ScreenHomeStartup> self(this);
    // The callback holds a QPointer because the alert may be answered after this object is
    // destroyed. The new run is launched on its own, as a plain callback cannot await it.
    AlertSpec alert = AlertSpec::errorRetry(m_with.texts(), std::move(errorText), [self] {
        if (self)
            launch(self->checkConfig());
    });
    alert.isCancelable = false;
    co_await m_with.alerts.show(std::move(alert));
}
