#include "views/widgets/view_alert_presenter.h"

#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

#include "support/app/registry.h"
#include "support/tools/navigator_key.h"

ViewAlertPresenter::ViewAlertPresenter(WidgetAlertController::OperationalProvider isOperational,
                                       std::chrono::milliseconds countdownTick)
    : m_isOperational(std::move(isOperational))
    , m_countdownTick(countdownTick)
{}

bool ViewAlertPresenter::hasContext() const
{
    return m_hostReady && service<NavigatorKey>().hasRoot();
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
    auto isOperational = [self] {
        return self && self->m_isOperational && self->m_isOperational();
    };
    QPointer<WidgetAlertController> alert =
        new WidgetAlertController(std::move(alertSpec), isOperational, m_countdownTick);
    QQmlEngine::setObjectOwnership(alert, QQmlEngine::CppOwnership);
    Q_EMIT alertRequested(alert);
    const QVariant result = co_await qCoro(alert.data(), &WidgetAlertController::closed);
    if (alert)
        alert->deleteLater();
    co_return result;
}

QCoro::Task<QVariant> ViewAlertPresenter::showSettingsPin()
{
    if (!hasContext())
        co_return QVariant();
    QPointer<DialogSettingsPinController> dialog = new DialogSettingsPinController();
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    Q_EMIT settingsPinRequested(dialog);
    const QVariant result = co_await qCoro(dialog.data(), &DialogSettingsPinController::closed);
    if (dialog)
        dialog->deleteLater();
    co_return result;
}
