/*
 * Holds the counters, per-text tallies and last-event times behind the periodic link summary, all
 * in memory. Callers report events through the mark methods, init() starts the timer that logs and
 * clears the counts, and onDispose() logs the rest. There is no locking, so the marks must come
 * from the thread whose event loop runs the timer.
 */
#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QTimer>

#include "support/registry/registry.h"

class Clock;

// Counts what happens on the terminal link and logs one summary line per window, so that the
// shipped logs show at a glance how a screen fared. It never influences the link.
class ServiceConnectionHealth : public Disposable
{
public:
    static constexpr std::chrono::milliseconds kDefaultWindow = std::chrono::minutes(30);

    explicit ServiceConnectionHealth(Clock &clock,
                                     std::chrono::milliseconds window = kDefaultWindow);

    void init();
    void onDispose() override;

    void markRabbitConnected();
    void markRabbitDisconnected();
    void markRabbitError(const QString &error);
    void markRabbitMessageReceived();
    void markRabbitDecodeError(const QString &error);
    void markRabbitIgnored(const QString &reason);
    void markContextUpdated(const std::optional<QString> &createdAt);
    void markSubscribeSuccess(const QString &source);
    void markSubscribeError(const QString &error, const QString &source);
    void markPingSuccess();
    void markPingError(const std::optional<QString> &error);
    void markPingRabbitReceived();

    // May also be called between timer ticks: it clears the counts but does not restart the timer,
    // so the next summary covers a shorter span.
    void logWindowSummary();
    bool isRabbitConnected() const { return m_isRabbitConnected; }

private:
    // Insertion-ordered counts by text.
    using CountMap = QList<QPair<QString, int>>;
    static void increment(CountMap &map, const QString &key);
    static QString mapText(const CountMap &map);
    static QString timeText(const std::optional<QDateTime> &time);
    void resetWindow();
    QDateTime now() const;

    // Must outlive this object's disposal, which still reads the time for the last summary.
    Clock &m_clock;
    std::chrono::milliseconds m_window;
    // Null before init() and after onDispose().
    std::unique_ptr<QTimer> m_windowTimer;
    QDateTime m_windowStart;
    // The current state, not a count: a window's end leaves it alone.
    bool m_isRabbitConnected = false;

    // Empty until the first such event, then kept across windows.
    std::optional<QDateTime> m_lastRabbitConnectedAt;
    std::optional<QDateTime> m_lastRabbitDisconnectedAt;
    std::optional<QDateTime> m_lastRabbitErrorAt;
    std::optional<QDateTime> m_lastContextUpdateAt;
    std::optional<QDateTime> m_lastSubscribeSuccessAt;
    std::optional<QDateTime> m_lastSubscribeErrorAt;

    // Counts of the current window, zeroed after each summary.
    int m_rabbitConnects = 0;
    int m_rabbitDisconnects = 0;
    int m_rabbitErrors = 0;
    int m_rabbitMessages = 0;
    int m_contextUpdates = 0;
    int m_rabbitDecodeErrors = 0;
    int m_subscribeSuccesses = 0;
    int m_subscribeErrors = 0;
    int m_pingSuccesses = 0;
    int m_pingErrors = 0;

    CountMap m_ignoredByReason;
    CountMap m_subscribeSuccessBySource;
    CountMap m_subscribeErrorsBySource;
};
