#include "screen_home_startup.h"

#include <optional>

#include <QPointer>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/utils/launch.h"

ScreenHomeStartup::ScreenHomeStartup(ConnectDialogOpener openConnectDialog, QObject *parent)
    : QObject(parent)
    , m_openConnectDialog(std::move(openConnectDialog))
{}

QCoro::Task<> ScreenHomeStartup::checkConfig()
{
    QPointer<ScreenHomeStartup> self(this);
    if (!service<ServicePayloads>().rootPayload()) {
        m_openConnectDialog(false);
        co_return;
    }
    if (service<ServiceTerminals>().isOperational())
        co_return;

    if (!service<ServiceAuth>().isContainsToken()) {
        const bool hasToken = co_await runStep(
            self, []() -> QCoro::Task<> { co_await service<ServiceAuth>().getNewToken(false); }(),
            QStringLiteral("Failed get new token"));
        if (!hasToken)
            co_return;
    }

    const bool connected = co_await runStep(
        self,
        []() -> QCoro::Task<> {
            co_await service<ServiceTerminals>().sendConnect(
                {.withProgressDialog = true, .isShowDefaultErrors = false});
        }(),
        QStringLiteral("Failed connect to terminals"));
    if (!connected)
        co_return;

    service<ServiceTerminalConnection>().startWatch();

    const std::optional<QString> failure = co_await attempt(
        []() -> QCoro::Task<> {
            co_await service<ServiceTerminals>().sendSubscribe({.isShowDefaultErrors = false});
        }(),
        QStringLiteral("Failed subscribe to updates"));
    if (!failure || skipBootstrapErrorIfOperational())
        co_return;
    if (service<ServiceRabbit>().isConsuming())
        logI(QStringLiteral("checkConfig: subscribe не удался, но Rabbit жив — watch активен"));
    else if (self)
        co_await self->showErrorRetry(*failure);
}

QCoro::Task<std::optional<QString>>
ScreenHomeStartup::attempt(QCoro::Task<> step, QString failureMessage, std::source_location where)
{
    try {
        co_await std::move(step);
    } catch (const std::exception &error) {
        logE(failureMessage, error, where);
        service<ErrorReporter>().captureException(error);
        co_return errorText(error);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ScreenHomeStartup::runStep(QPointer<ScreenHomeStartup> self, QCoro::Task<> step,
                                             QString failureMessage, std::source_location where)
{
    const std::optional<QString> failure =
        co_await attempt(std::move(step), std::move(failureMessage), where);
    if (!failure)
        co_return !self.isNull();
    if (!skipBootstrapErrorIfOperational() && self)
        co_await self->showErrorRetry(*failure);
    co_return false;
}

bool ScreenHomeStartup::skipBootstrapErrorIfOperational()
{
    if (!service<ServiceTerminals>().isOperational())
        return false;
    logI(QStringLiteral("checkConfig: контекст уже обновляется, bootstrap-ошибку пропускаем"));
    service<ServiceTerminalConnection>().startWatch();
    return true;
}

QCoro::Task<> ScreenHomeStartup::showErrorRetry(QString errorText)
{
    QPointer<ScreenHomeStartup> self(this);
    AlertSpec alert =
        AlertSpec::errorRetry(service<Translate>().texts(), std::move(errorText), [self] {
            if (self)
                launch(self->checkConfig());
        });
    alert.isCancelable = false;
    co_await service<AlertPresenter>().show(std::move(alert));
}
