#include "views/service/dialog_connect_controller.h"

#include <QPointer>

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "configs/config.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"
#include "views/service/dialog_status.h"
#include "views/service/terminal_pairing.h"

namespace {

constexpr int kStatusNotFound = 404;

QString text(const char *key)
{
    return service<Translate>().texts().text(QString::fromLatin1(key));
}

QString upper(const char *key)
{
    return service<Translate>().texts().upper(QString::fromLatin1(key));
}

} // namespace

DialogConnectController::DialogConnectController(QObject *parent)
    : QObject(parent)
    // No camera scanning on this platform: codes come from a keyboard-wedge scanner.
    , m_isCameraEnabled(service<Config>().isCameraScanEnabled())
{}

void DialogConnectController::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
    setCodeError(false);
}

void DialogConnectController::setCancelable(bool cancelable)
{
    if (m_isCancelable == cancelable)
        return;
    m_isCancelable = cancelable;
    Q_EMIT cancelableChanged();
}

void DialogConnectController::setCodeError(bool error)
{
    if (m_isCodeError == error)
        return;
    m_isCodeError = error;
    Q_EMIT codeErrorChanged();
}

void DialogConnectController::connectCode()
{
    if (m_code.isEmpty())
        return;
    launch(handleCode(m_code));
}

void DialogConnectController::cancel()
{
    if (m_isCancelable)
        close();
}

void DialogConnectController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

QCoro::Task<> DialogConnectController::handleCode(QString code)
{
    QPointer<DialogConnectController> self(this);
    if (!service<ServiceAuth>().isContainsToken()) {
        try {
            co_await service<ServiceAuth>().getNewToken(true);
        } catch (const std::exception &error) {
            logE(QStringLiteral("Failed get new token"), error);
            service<ErrorReporter>().captureException(error);
            co_return;
        }
        if (!self || m_closed)
            co_return;
    }

    Request<RootPayload> request(
        [code]() { return service<PayloadsRestClient>().getPayload(code); }, false);
    request.withProgressDialog();
    request.onResponse([self](const RootPayload &payload) {
        if (self)
            launch(self->onResponsePayload(payload));
    });
    request.onErrorApi(
        [self](const RequestException &) {
            if (self)
                self->setCodeError(true);
        },
        kStatusNotFound);
    co_await request.send();
}

QCoro::Task<> DialogConnectController::onResponsePayload(RootPayload payload)
{
    QPointer<DialogConnectController> self(this);
    const QString restaurant = payload.payload().terminalInfo().restaurant().name().trimmed();
    // Built before the await: g++ 12 mishandles braced lists inside a co_await expression.
    AlertSpec confirm = AlertSpec::confirmation(
        upper("connectConfirmTitle"),
        TranslateTexts::withValues(text("connectConfirmMessage"), QStringList{restaurant}),
        upper("connectConfirmAccept"));
    const QVariant answer = co_await service<AlertPresenter>().show(std::move(confirm));
    const bool accepted = AlertSpec::isAccepted(answer);
    if (!self || m_closed || !accepted)
        co_return;
    co_await pair(std::move(payload));
}

QCoro::Task<> DialogConnectController::pair(RootPayload payload)
{
    QPointer<DialogConnectController> self(this);
    service<ServicePayloads>().setData(std::move(payload));
    Registry &registry = Registry::current();
    if (!registry.isRegistered<TerminalPairing>()) {
        logE(QStringLiteral("DialogConnect: нет связи с терминальным сервисом"));
        co_return;
    }
    co_await registry.get<TerminalPairing>().sendConnect();
    if (!self || m_closed)
        co_return;
    registry.get<TerminalPairing>().startSubscribe();
    service<ToolsNavigator>().clearBackStack();
    close();
    launch(DialogStatus::show());
}
