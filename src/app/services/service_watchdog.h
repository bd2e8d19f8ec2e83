#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QTimer>

#include "support/utils/ui_liveness.h"

// Feeds the service manager's watchdog while the UI is alive. The pings run on the UI thread,
// so a thread that hangs sends none; a frame begun and never presented stops them as well.
// Without a watchdog period (not under systemd, or no WatchdogSec=) it only reports readiness.
class ServiceWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit ServiceWatchdog(std::optional<std::chrono::microseconds> period);

    bool isEnabled() const { return m_period.has_value(); }
    // The first frame reached the display: the screen stands.
    void onFirstFramePresented();
    // The window's frames: one began rendering; every begun one reached the display.
    void onFrameBegun();
    void onFramePresented();
    // The screen is stopping on purpose.
    void onStopping();

private:
    void ping();

    std::optional<std::chrono::microseconds> m_period;
    UiLiveness m_liveness;
    QTimer m_loopTurns;
    QTimer m_pings;
    bool m_stallReported = false;
};
