#pragma once

#include <functional>

#include <QString>
#include <qcoro/qcorotask.h>

class AlertPresenter;
class QScreen;
class ServicePairing;
class ServicePayloads;
class ToolsNavigator;
class Translate;
class TranslateTexts;
class ViewAlertPresenter;

// Tells staff that the screen is paired, and with which terminal; its one action unbinds the
// terminal after a confirmation naming the restaurant. A value: its flows keep their own copy,
// so they outlive whoever started them.
class DialogStatus
{
public:
    struct Services
    {
        const Translate &translate;
        AlertPresenter &alerts;
        // Opens the connect dialog after the unbind.
        ViewAlertPresenter &overlay;
        const ServicePayloads &payloads;
        ServicePairing &pairing;
        ToolsNavigator &navigator;
        // The display the guest's window stands on; the window comes after the views' services.
        std::function<const QScreen *()> guestDisplay;
    };

    explicit DialogStatus(Services services);

    // Completes when the dialog has closed.
    QCoro::Task<> show() const;
    // "Terminal №<id>", a line separator, "in restaurant <name>", from the stored payload; then
    // the displays found, the guest's marked, for staff checking a till with two monitors.
    QString message() const;
    // The unbind action, also the debug screen's pairing reset: after a confirmation, forget the
    // pairing, the terminal data and the context, close every dialog and ask for a new pairing
    // that cannot be dismissed.
    QCoro::Task<> unbindAfterConfirmation() const;

private:
    static QCoro::Task<> showFor(DialogStatus status);
    static QCoro::Task<> unbindFor(DialogStatus status);
    QString restaurantName() const;
    QString displays(const TranslateTexts &texts) const;

    Services m_services;
};
