/*
 * Tells systemd that the screen is ready, keeps its watchdog fed while the UI makes progress, and
 * announces a deliberate stop. Loop turns and frame events are stamped into one liveness record,
 * which each ping consults before notifying systemd. Nothing is timed until the first frame is
 * presented, and stopping halts both timers before the announcement.
 */
#include "service_watchdog.h"

#include <algorithm>

#include "support/libs/logger/logger_extension.h"
#include "support/wrappers/systemd_notifier.h"

namespace {

using namespace std::chrono_literals;

UiLiveness::Time now()
{
    return std::chrono::steady_clock::now();
}

// Pings three times per period, so one late timer never costs a restart; the UI counts as
// stalled after half a period without a loop turn or with a frame in the making.
UiLiveness::Limits limitsFor(std::optional<std::chrono::microseconds> period)
{
    if (!period)
        return {};
    const auto half = std::chrono::duration_cast<std::chrono::milliseconds>(*period / 2);
    return {half, half};
}

} // namespace

ServiceWatchdog::ServiceWatchdog(std::optional<std::chrono::microseconds> period)
    : m_period(period)
    , m_liveness(limitsFor(period), now())
{
    if (!m_period)
        return;
    // A period of 30 s gives a ping every 10 s; a quarter of that, 2.5 s, is clamped to a
    // loop-turn stamp every 1 s. The 1 ms floors keep tiny periods from rounding to a zero
    // interval, with which a QTimer fires on every pass of the event loop.
    const auto pingEvery = std::chrono::duration_cast<std::chrono::milliseconds>(*m_period / 3);
    m_pings.setInterval(std::max(pingEvery, 1ms));
    connect(&m_pings, &QTimer::timeout, this, &ServiceWatchdog::ping);
    m_loopTurns.setInterval(std::clamp(pingEvery / 4, 1ms, std::chrono::milliseconds(1s)));
    connect(&m_loopTurns, &QTimer::timeout, this, [this] { m_liveness.onLoopTurned(now()); });
}

void ServiceWatchdog::onFirstFramePresented()
{
    SystemdNotifier::notifyReady();
    if (!m_period)
        return;
    logI(QStringLiteral("Watchdog: пинг каждые мс[%1]").arg(m_pings.interval()));
    // Stamped afresh so that the immediate ping() below does not count the time since construction
    // as a stall.
    m_liveness.onLoopTurned(now());
    m_loopTurns.start();
    m_pings.start();
    ping();
}

void ServiceWatchdog::onFrameBegun()
{
    m_liveness.onFrameBegun(now());
}

void ServiceWatchdog::onFramePresented()
{
    m_liveness.onFramePresented(now());
}

void ServiceWatchdog::onStopping()
{
    m_pings.stop();
    m_loopTurns.stop();
    SystemdNotifier::notifyStopping();
}

void ServiceWatchdog::ping()
{
    const char *stall = m_liveness.stallOf(now());
    // An empty string means no stall. Otherwise the ping is withheld and the reason logged once
    // per stall, until a healthy ping clears the flag.
    if (*stall != '\0') {
        if (!m_stallReported)
            logE(QStringLiteral("Watchdog: интерфейс не отвечает, пинг не отправлен причина[%1]")
                     .arg(QString::fromLatin1(stall)));
        m_stallReported = true;
        return;
    }
    if (m_stallReported)
        logI(QStringLiteral("Watchdog: интерфейс снова отвечает"));
    m_stallReported = false;
    SystemdNotifier::notifyWatchdog();
}
