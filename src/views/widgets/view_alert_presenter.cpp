/*
 * Turns a request for an alert into a controller, a signal to the overlay layer and a task that
 * waits for the answer. show and showSettingsPin create the controller and hand it to untilClosed,
 * which emits the request, awaits closed and then schedules the deletion. Each opening first asks
 * hasContext, so nothing opens without both a ready host and a mounted root.
 */
#include "views/widgets/view_alert_presenter.h"

#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

#include "support/tools/navigator_key.h"

ViewAlertPresenter::ViewAlertPresenter(const NavigatorKey &navigator, const Translate &translate,
                                       ToolsEventBus &bus,
                                       WidgetAlertController::OperationalProvider isOperational,
                                       std::chrono::milliseconds countdownTick)
    : m_navigator(navigator)
    , m_translate(translate)
    , m_bus(bus)
    , m_isOperational(std::move(isOperational))
    , m_countdownTick(countdownTick)
{}

bool ViewAlertPresenter::hasContext() const
{
    return m_hostReady && m_navigator.hasRoot();
}

void ViewAlertPresenter::setHostReady(bool ready)
{
    if (m_hostReady == ready)
        return;
    m_hostReady = ready;
    Q_EMIT hostReadyChanged();
}

void ViewAlertPresenter::setOperationalProvider(
    WidgetAlertController::OperationalProvider isOperational)
{
    m_isOperational = std::move(isOperational);
}

void ViewAlertPresenter::openDialog(const QString &name, bool isCancelable)
{
    if (hasContext())
        Q_EMIT dialogRequested(name, isCancelable);
}

QCoro::Task<QVariant> ViewAlertPresenter::show(AlertSpec alertSpec)
{
    if (!hasContext())
        co_return QVariant();
    // The alert asks the provider at the moment it checks, so a provider set later still counts.
    QPointer<ViewAlertPresenter> self(this);
    // The alert may outlive the presenter, so the lambda holds a QPointer; a destroyed presenter
    // or an unset provider counts as not operational.
    auto isOperational = [self] {
        return self && self->m_isOperational && self->m_isOperational();
    };
    auto *alert = new WidgetAlertController(std::move(alertSpec), isOperational, m_translate, m_bus,
                                            m_countdownTick);
    // untilClosed starts to wait for closed after this signal's emission has returned, so the
    // alert has to close later than that for the task to complete.
    co_return co_await untilClosed(alert, [this, alert] { Q_EMIT alertRequested(alert); });
}

QCoro::Task<QVariant> ViewAlertPresenter::showSettingsPin()
{
    if (!hasContext())
        co_return QVariant();
    auto *dialog = new DialogSettingsPinController();
    co_return co_await untilClosed(dialog, [this, dialog] { Q_EMIT settingsPinRequested(dialog); });
}
