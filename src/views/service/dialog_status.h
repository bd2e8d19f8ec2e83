#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class TranslateTexts;

// Tells staff that the screen is paired, and with which terminal; its one action unbinds the
// terminal after a confirmation naming the restaurant.
class DialogStatus
{
public:
    // Completes when the dialog has closed.
    static QCoro::Task<> show();
    // "Terminal №<id>", a line separator, "in restaurant <name>", from the stored payload; then
    // the displays found, the guest's marked, for staff checking a till with two monitors.
    static QString message();
    // The unbind action, also the debug screen's pairing reset: after a confirmation, forget the
    // pairing, the terminal data and the context, close every dialog and ask for a new pairing
    // that cannot be dismissed.
    static QCoro::Task<> unbindAfterConfirmation();

private:
    static QString restaurantName();
    static QString displays(const TranslateTexts &texts);
};
