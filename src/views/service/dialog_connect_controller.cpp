/*
 * Leads the user from a typed code to a paired terminal. connectCode() starts the coroutine
 * handleCode(), which looks the code up, asks for confirmation, pairs, closes the dialog and shows
 * the status. The dialog may be closed or destroyed during any of these waits, so the coroutine
 * checks after each step before touching its members again. Both ways of closing meet in close(),
 * which signals once.
 */
#include "views/service/dialog_connect_controller.h"

#include <QPointer>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_pairing.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"

DialogConnectController::DialogConnectController(const Translate &translate, AlertPresenter &alerts,
                                                 ServicePairing &pairing, ToolsNavigator &navigator,
                                                 bool isCameraEnabled, DialogStatus status,
                                                 QObject *parent)
    : QObject(parent)
    , m_translate(translate)
    , m_alerts(alerts)
    , m_pairing(pairing)
    , m_navigator(navigator)
    , m_status(std::move(status))
    , m_isCameraEnabled(isCameraEnabled)
{}

QString DialogConnectController::text(const char *key) const
{
    return m_translate.texts().text(QString::fromLatin1(key));
}

QString DialogConnectController::upper(const char *key) const
{
    return m_translate.texts().upper(QString::fromLatin1(key));
}

void DialogConnectController::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
    // The wrong-code mark belongs to the old text, so it goes as soon as the text differs.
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
    // Started without waiting, since a button handler cannot await; handleCode() takes its own
    // copy of the code, so later typing does not affect it.
    launch(handleCode(m_code));
}

void DialogConnectController::cancel()
{
    if (m_isCancelable)
        close();
}

void DialogConnectController::dismiss()
{
    close();
}

void DialogConnectController::close()
{
    // Later calls do nothing, so closed() is emitted at most once; m_closed also tells a running
    // handleCode() to stop.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

QCoro::Task<> DialogConnectController::handleCode(QString code)
{
    // The coroutine can outlive the controller. The weak pointer turns null on destruction, so the
    // check reads m_closed only while the object exists. The same check goes to the pairing
    // service.
    QPointer<DialogConnectController> self(this);
    const ServicePairing::StillWanted isShown = [self] { return self && !self->m_closed; };

    ServicePairing::Lookup lookup = co_await m_pairing.lookUp(std::move(code), isShown);
    if (!isShown())
        co_return;
    if (lookup.outcome == ServicePairing::Lookup::Outcome::wrongCode)
        setCodeError(true);
    // A missing payload ends the attempt whatever the outcome was; only a wrong code has marked
    // the field by then.
    if (!lookup.payload)
        co_return;

    const QString restaurant =
        lookup.payload->payload().terminalInfo().restaurant().name().trimmed();
    // Built before the await: g++ 12 mishandles braced lists inside a co_await expression.
    AlertSpec confirm = AlertSpec::confirmation(
        m_translate.texts(), upper("connectConfirmTitle"),
        TranslateTexts::withValues(text("connectConfirmMessage"), QStringList{restaurant}),
        upper("connectConfirmAccept"));
    const QVariant answer = co_await m_alerts.show(std::move(confirm));
    // A confirmation answered after the dialog has closed does not count, and any answer other
    // than acceptance leaves the dialog open with its code.
    if (!isShown() || !AlertSpec::isAccepted(answer))
        co_return;

    co_await m_pairing.pair(std::move(*lookup.payload), isShown);
    if (!isShown())
        co_return;
    // Closing may end the dialog's life; the status dialog goes on without it.
    const DialogStatus status = m_status;
    // The last use of a member: from close() on, only the local copy of the status is touched, as
    // this object may be gone.
    m_navigator.clearBackStack();
    close();
    co_await status.show();
}
