#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "app/models/connect/terminal_reconnect_reason.h"
#include "support/registry/registry.h"
#include "terminal_connection_timings.h"

class ServiceRabbit;

// Supervises the terminal link: a watch that checks the link (a ping that must come back over
// the broker) and renews the subscription before the POS side forgets it, one reconnect at a
// time with growing pauses between retries, and an alert when the watch keeps failing.
class ServiceTerminalConnection : public QObject, public Disposable
{
    Q_OBJECT

public:
    // Health checks skipped after a successful reconnect, which has just proven the link.
    static constexpr int kHealthChecksToSkip = 3;
    static constexpr qint64 kDefaultSessionTimeoutMinutes = 240;

    // The product's timings with the configured watch period.
    ServiceTerminalConnection();
    explicit ServiceTerminalConnection(TerminalConnectionTimings timings);
    ~ServiceTerminalConnection() override;

    // Routes the listener's losses and ping echoes to the supervision of the current registry.
    static void superviseListener(ServiceRabbit &rabbit);

    void startWatch();
    void stopWatch();
    void reset();
    void onDispose() override;

    void notifySubscribeSucceeded();
    void onRabbitLost(TerminalReconnectReason reason);
    void onPingReceivedViaRabbit(const QString &taskId);
    QCoro::Task<> requestReconnect(TerminalReconnectReason reason);
    // One watch run; also the retry action of the alert.
    QCoro::Task<> onWatchTimerFire();

    bool isWatchArmed() const { return m_watchTimer != nullptr; }
    bool isWatchRetryArmed() const { return m_watchRetryTimer != nullptr; }
    bool isReconnectInFlight() const { return m_reconnectInFlight.has_value(); }
    const std::optional<QString> &awaitedPingTaskId() const { return m_awaitedPingTaskId; }
    int healthChecksToSkip() const { return m_healthChecksToSkip; }
    int reconnectRetryAttempt() const { return m_reconnectRetryAttempt; }
    const std::optional<QDateTime> &watchFailingSince() const { return m_watchFailingSince; }

    // The subscription renewal threshold in minutes for a configured session timeout.
    static qint64 subscribeThresholdMinutes(std::optional<qint64> sessionTimeoutMinutes);

private:
    enum class PingOutcome { accepted, terminalOffline, inconclusive };
    struct PingPostResult
    {
        PingOutcome outcome;
        std::optional<QString> taskId;
    };

    QCoro::Task<> healthCheck();
    QCoro::Task<PingPostResult> postPing();
    QCoro::Task<bool> waitForPingDelivery(QString taskId);
    QCoro::Task<> handleWatchError(QString failure);
    QCoro::Task<> showAlert(QString failure);
    QCoro::Task<> fullReconnect(TerminalReconnectReason reason);
    void scheduleRetry(TerminalReconnectReason reason);
    void resetPingDelivery();
    void armWatchRetry();
    void arm(std::unique_ptr<QTimer> &timer, std::chrono::milliseconds delay,
             std::function<void()> action);
    QDateTime now() const;
    // "60" for whole seconds, "0.05" for the shrunk timings of tests.
    static QString secondsText(std::chrono::milliseconds duration);

    const TerminalConnectionTimings m_timings;
    std::unique_ptr<QTimer> m_watchTimer;
    std::unique_ptr<QTimer> m_watchRetryTimer;
    std::unique_ptr<QTimer> m_rabbitLostTimer;
    std::unique_ptr<QTimer> m_reconnectRetryTimer;
    std::optional<QDateTime> m_watchFailingSince;
    bool m_isErrorPopupShown = false;
    int m_healthChecksToSkip = 0;
    int m_reconnectRetryAttempt = 0;
    TerminalReconnectReason m_lastReconnectReason = TerminalReconnectReason::rabbitDisconnect;
    std::optional<QString> m_lastPingTaskId;
    std::optional<QString> m_awaitedPingTaskId;
    std::shared_ptr<QPromise<void>> m_pingDelivery;
    std::unique_ptr<QTimer> m_pingTimeoutTimer;
    QSet<QString> m_receivedPingTaskIds;
    std::optional<QFuture<void>> m_reconnectInFlight;
};
