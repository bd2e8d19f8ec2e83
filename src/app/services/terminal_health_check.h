#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "app/models/connect/terminal_reconnect_reason.h"
#include "terminals_task_helpers.h"

class Config;
class ServiceConnectionHealth;
class ServiceRabbit;
class ServiceTerminals;

// The health check of the terminal link: a ping task sent to the screen itself, which must come
// back over the broker in time. A few checks are skipped after a reconnect has just proven the
// link.
class TerminalHealthCheck : public QObject
{
    Q_OBJECT

public:
    // The registration pinged from, the listener the echo must come through, the metrics told
    // of the outcome, and where the ping task is posted and read.
    struct Collaborators
    {
        const Config &config;
        ServiceTerminals &terminals;
        ServiceRabbit &rabbit;
        ServiceConnectionHealth &health;
        TaskBackend backend;
    };

    TerminalHealthCheck(Collaborators collaborators, std::chrono::milliseconds echoTimeout);
    ~TerminalHealthCheck() override;

    // One check: the reason to reconnect when the link proved broken; nothing when it works,
    // when the check was skipped and when the answer was inconclusive.
    QCoro::Task<std::optional<TerminalReconnectReason>> run();

    void skipChecks(int count) { m_checksToSkip = count; }
    // The echo of a ping came back over the broker; it counts also before its wait begins.
    void onEchoReceived(const QString &taskId);
    // Forgets every ping; a pending wait for an echo ends as not delivered.
    void forgetPings();

    int checksToSkip() const { return m_checksToSkip; }
    const std::optional<QString> &awaitedPingTaskId() const { return m_awaitedPingTaskId; }

private:
    enum class PingOutcome { accepted, terminalOffline, inconclusive };
    struct PingPostResult
    {
        PingOutcome outcome;
        std::optional<QString> taskId;
    };

    QCoro::Task<PingPostResult> postPing();
    QCoro::Task<bool> waitForPingDelivery(QString taskId);
    // A pending wait for an echo ends as not delivered.
    void endEchoWait();

    const Collaborators m_with;
    const std::chrono::milliseconds m_echoTimeout;
    int m_checksToSkip = 0;
    std::optional<QString> m_lastPingTaskId;
    std::optional<QString> m_awaitedPingTaskId;
    std::shared_ptr<QPromise<void>> m_pingDelivery;
    std::unique_ptr<QTimer> m_pingTimeoutTimer;
    QSet<QString> m_receivedPingTaskIds;
};
