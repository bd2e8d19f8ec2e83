#pragma once

#include <memory>
#include <optional>
#include <source_location>

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "app/api/request_context.h"
#include "app/models/connect/terminal_reconnect_reason.h"
#include "support/registry/registry.h"
#include "terminal_connection_timings.h"
#include "terminal_health_check.h"

class Clock;
class ServicePayloads;

// Supervises the terminal link: a watch that checks the link (a ping that must come back over
// the broker) and renews the subscription before the POS side forgets it, one reconnect at a
// time with growing pauses between retries, and an alert when the watch keeps failing. The
// listener and the pairing tell it of losses, echoes and subscribes through their signals.
class ServiceTerminalConnection : public QObject, public Disposable
{
    Q_OBJECT

public:
    // Health checks skipped after a successful reconnect, which has just proven the link.
    static constexpr int kHealthChecksToSkip = 3;
    static constexpr qint64 kDefaultSessionTimeoutMinutes = 240;
    // What the watch's alert closes with when its retry was pressed (or pressed itself).
    static inline const QString kAlertRetried = QStringLiteral("retry");

    // What the supervision watches and mends, the clock of its alert rule and the window's
    // alerts; the health check takes its share.
    struct Collaborators
    {
        TerminalHealthCheck::Collaborators link;
        ServicePayloads &payloads;
        Clock &clock;
        WindowAlerts alerts;
        TextsSource texts;
    };

    // The product's timings with the configured watch period.
    explicit ServiceTerminalConnection(Collaborators collaborators);
    ServiceTerminalConnection(Collaborators collaborators, TerminalConnectionTimings timings);

    void startWatch();
    void stopWatch();
    void reset();
    void onDispose() override;

    // A subscribe task completed; `restartWatch` when its caller wants the watch restarted.
    void notifySubscribeSucceeded(bool restartWatch);
    void onRabbitLost(TerminalReconnectReason reason);
    void onPingReceivedViaRabbit(const QString &taskId);
    // The login is back after a refusal: a paired screen whose link is down links again at once
    // instead of waiting for the next retry.
    void onLoginRestored();
    QCoro::Task<> requestReconnect(TerminalReconnectReason reason);
    // One watch run; also the retry action of the alert.
    QCoro::Task<> onWatchTimerFire();

    bool isWatchArmed() const { return m_watchTimer != nullptr; }
    bool isWatchRetryArmed() const { return m_watchRetryTimer != nullptr; }
    bool isReconnectInFlight() const { return m_reconnectInFlight.has_value(); }
    const TerminalHealthCheck &healthCheck() const { return m_healthCheck; }
    int reconnectRetryAttempt() const { return m_reconnectRetryAttempt; }
    const std::optional<QDateTime> &watchFailingSince() const { return m_watchFailingSince; }

    // The subscription renewal threshold in minutes for a configured session timeout.
    static qint64 subscribeThresholdMinutes(std::optional<qint64> sessionTimeoutMinutes);

private:
    QCoro::Task<> handleWatchError(QString failure);
    QCoro::Task<> showAlert(QString failure);
    QCoro::Task<> fullReconnect(TerminalReconnectReason reason);
    // A step of the reconnect failed: logs `message` (its %1 the reason's label), keeps the
    // watch going and schedules a retry.
    void retryAfterFailedStep(TerminalReconnectReason reason, const QString &message,
                              const std::optional<QString> &error = std::nullopt,
                              std::source_location where = std::source_location::current());
    void scheduleRetry(TerminalReconnectReason reason);
    void armWatchRetry();
    QDateTime now() const;

    const Collaborators m_with;
    const TerminalConnectionTimings m_timings;
    TerminalHealthCheck m_healthCheck;
    std::unique_ptr<QTimer> m_watchTimer;
    std::unique_ptr<QTimer> m_watchRetryTimer;
    std::unique_ptr<QTimer> m_rabbitLostTimer;
    std::unique_ptr<QTimer> m_reconnectRetryTimer;
    std::optional<QDateTime> m_watchFailingSince;
    bool m_isErrorPopupShown = false;
    int m_reconnectRetryAttempt = 0;
    TerminalReconnectReason m_lastReconnectReason = TerminalReconnectReason::rabbitDisconnect;
    std::optional<QFuture<void>> m_reconnectInFlight;
    // A loss of the link the running reconnect built: handled once that reconnect ends.
    std::optional<TerminalReconnectReason> m_lostDuringReconnect;
};
