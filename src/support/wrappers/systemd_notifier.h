#pragma once

#include <chrono>
#include <optional>

// The service manager's notification channel (systemd's sd_notify). Built without libsystemd,
// or run without a manager that listens (no NOTIFY_SOCKET), every call does nothing.
class SystemdNotifier
{
public:
    // The watchdog period the manager asked for (WatchdogSec= of the unit), if it did.
    static std::optional<std::chrono::microseconds> watchdogPeriod();
    // Start-up is done (Type=notify units wait for it).
    static void notifyReady();
    static void notifyWatchdog();
    static void notifyStopping();
};
