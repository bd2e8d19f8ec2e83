/*
 * Runs both staff entrances as detached coroutines that first await the PIN dialog and then open
 * their screen. They hold the gate through a QPointer, because QML may destroy it while the dialog
 * is open.
 */
#include "staff_gate.h"

#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_payloads.h"
#include "support/utils/launch.h"
#include "views/widgets/view_alert_presenter.h"

StaffGate::StaffGate(ViewAlertPresenter &alerts, ServicePayloads &payloads,
                     ServiceOrvelDebug &debug, DialogStatus status, QObject *parent)
    : QObject(parent)
    , m_alerts(alerts)
    , m_payloads(payloads)
    , m_debug(debug)
    , m_status(std::move(status))
{}

void StaffGate::openSettings()
{
    launch(settings(this));
}

void StaffGate::openDebugScreen()
{
    launch(debugScreen(this));
}

QCoro::Task<bool> StaffGate::pass(QPointer<StaffGate> gate)
{
    const QVariant answer = co_await gate->m_alerts.showSettingsPin();
    // The gate is tested first, after the await, so a right PIN typed for a destroyed gate still
    // gives false.
    co_return gate &&AlertSpec::isAccepted(answer);
}

QCoro::Task<> StaffGate::settings(QPointer<StaffGate> gate)
{
    const bool passed = co_await pass(gate);
    // A true result also means the gate still exists, which is why it is used below without
    // another null test.
    if (!passed)
        co_return;
    if (!gate->m_payloads.rootPayload())
        gate->m_alerts.openDialog(QStringLiteral("DialogConnect"), true);
    else
        co_await gate->m_status.show();
}

QCoro::Task<> StaffGate::debugScreen(QPointer<StaffGate> gate)
{
    const bool passed = co_await pass(gate);
    if (passed)
        gate->m_debug.openDebugScreen();
}
