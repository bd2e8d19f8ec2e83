#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>

#include "app/services/alert_presenter.h"
#include "views/service/dialog_settings_pin_controller.h"
#include "views/widgets/widget_alert_controller.h"

class NavigatorKey;

// Opens alerts in the window's overlay layer for code without a view of its own. The window
// attaches itself once its overlay exists; until then there is no context and nothing opens.
class ViewAlertPresenter : public QObject, public AlertPresenter
{
    Q_OBJECT
    Q_PROPERTY(bool hostReady READ isHostReady NOTIFY hostReadyChanged)

public:
    // `navigator` knows whether a root is mounted; the alerts it opens read `translate` and
    // `bus`.
    ViewAlertPresenter(
        const NavigatorKey &navigator, const Translate &translate, ToolsEventBus &bus,
        WidgetAlertController::OperationalProvider isOperational = {},
        std::chrono::milliseconds countdownTick = WidgetAlertController::kCountdownTick);

    bool hasContext() const override;
    QCoro::Task<QVariant> show(AlertSpec alertSpec) override;

    bool isHostReady() const { return m_hostReady; }
    Q_INVOKABLE void setHostReady(bool ready);
    // Opens a dialog of the overlay layer by its QML component name ("DialogConnect").
    void openDialog(const QString &name, bool isCancelable);
    // Asks for the settings PIN; completes with "true" after the right one, else with what
    // closed the dialog (nothing without a window).
    QCoro::Task<QVariant> showSettingsPin();
    // The link state the countdown alerts close on; set once the terminal link exists.
    void setOperationalProvider(WidgetAlertController::OperationalProvider isOperational);

Q_SIGNALS:
    void hostReadyChanged();
    // The overlay layer draws a WidgetAlert bound to `alert` and closes it on its `closed`.
    void alertRequested(WidgetAlertController *alert);
    void dialogRequested(const QString &name, bool isCancelable);
    // The overlay layer draws a DialogSettingsPin bound to `dialog` and closes it on `closed`.
    void settingsPinRequested(DialogSettingsPinController *dialog);

private:
    // Hands `controller` to the overlay layer through `request` (kept by C++, not by QML) and
    // completes with what it closed with; the controller is deleted afterwards.
    template <class Controller, class Request>
    static QCoro::Task<QVariant> untilClosed(Controller *controller, Request request)
    {
        QPointer<Controller> guard(controller);
        QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
        request();
        const QVariant result = co_await qCoro(controller, &Controller::closed);
        if (guard)
            guard->deleteLater();
        co_return result;
    }

    const NavigatorKey &m_navigator;
    const Translate &m_translate;
    ToolsEventBus &m_bus;
    WidgetAlertController::OperationalProvider m_isOperational;
    std::chrono::milliseconds m_countdownTick;
    bool m_hostReady = false;
};
