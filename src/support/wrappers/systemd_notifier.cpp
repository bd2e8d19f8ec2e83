/*
 * Passes life-cycle messages to systemd when built with GS_HAVE_SYSTEMD.
 */
#include "systemd_notifier.h"

#ifdef GS_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

std::optional<std::chrono::microseconds> SystemdNotifier::watchdogPeriod()
{
#ifdef GS_HAVE_SYSTEMD
    uint64_t usec = 0;
    // Zero means no watchdog is expected of this process and a negative result is an error; both
    // end as nullopt. The leading 0 argument keeps the environment variables for later calls.
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        return std::chrono::microseconds(usec);
#endif
    return std::nullopt;
}

void SystemdNotifier::notifyReady()
{
#ifdef GS_HAVE_SYSTEMD
    sd_notify(0, "READY=1");
#endif
}

void SystemdNotifier::notifyWatchdog()
{
#ifdef GS_HAVE_SYSTEMD
    sd_notify(0, "WATCHDOG=1");
#endif
}

void SystemdNotifier::notifyStopping()
{
#ifdef GS_HAVE_SYSTEMD
    sd_notify(0, "STOPPING=1");
#endif
}
