/*
 * Decides whether the terminal link needs a reconnect by posting a ping task and waiting for its
 * id to come back over the broker. A check first rules out cases that need no ping, then looks at
 * how the previous ping ended, posts a new one and waits for the echo. Posting and waiting share
 * the object with the echo handler through the awaited id, the set of received ids and one
 * promise. Since the object may be destroyed during any suspension, its coroutines test a QPointer
 * after each co_await before touching members.
 */
#include "terminal_health_check.h"

#include <QElapsedTimer>
#include <QPointer>
#include <qcoro/qcorofuture.h>

#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/models/errors/api_unknown_error.h"
#include "app/models/tasks/task_data.h"
#include "configs/config.h"
#include "log_values.h"
#include "service_connection_health.h"
#include "service_rabbit.h"
#include "service_terminals.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/one_shot.h"
#include "terminals_task_helpers.h"

namespace {
const char kPingReset[] = "ping delivery reset";
} // namespace

TerminalHealthCheck::TerminalHealthCheck(Collaborators collaborators,
                                         std::chrono::milliseconds echoTimeout)
    : m_with(std::move(collaborators))
    , m_echoTimeout(echoTimeout)
{}

TerminalHealthCheck::~TerminalHealthCheck()
{
    // A waiting coroutine holds its own share of the promise, while the timeout timer dies with
    // this object; without this call nothing would ever end that wait.
    forgetPings();
}

QCoro::Task<std::optional<TerminalReconnectReason>> TerminalHealthCheck::run()
{
    if (!m_with.terminals.connectData()) {
        logI(QStringLiteral("TerminalConnection: health-check пропущен, нет connectData"));
        co_return std::nullopt;
    }
    // After skipChecks(2) the next two runs return here, logging 1 and then 0 left, and the third
    // one pings. Runs without connect data return earlier and do not use up the count.
    if (m_checksToSkip > 0) {
        --m_checksToSkip;
        logI(QStringLiteral("TerminalConnection: health-check пропущен после reconnect "
                            "осталось[%1]")
                 .arg(m_checksToSkip));
        co_return std::nullopt;
    }
    // With no consumer the echo could not arrive, so the reconnect is asked for at once instead of
    // after a full timeout.
    if (!m_with.rabbit.isConsuming()) {
        logE(QStringLiteral("TerminalConnection: health-check — Rabbit consumer не готов"));
        co_return TerminalReconnectReason::healthRabbitDown;
    }
    QPointer<TerminalHealthCheck> self(this);
    const PingPostResult ping = co_await postPing();
    if (!self)
        co_return std::nullopt;
    const QString id = ping.taskId.value_or(QString());
    switch (ping.outcome) {
    case PingOutcome::inconclusive:
        logI(QStringLiteral("TerminalConnection: health-check — ping неоднозначен, reconnect нет "
                            "taskId[%1]")
                 .arg(LogValues::text(ping.taskId)));
        co_return std::nullopt;
    case PingOutcome::terminalOffline:
        logE(QStringLiteral("TerminalConnection: health-check — терминал offline taskId[%1]")
                 .arg(id));
        co_return TerminalReconnectReason::healthPingOffline;
    case PingOutcome::accepted:
        break;
    }
    // An echo is matched by task id alone, so a ping without one cannot be followed and proves
    // nothing about the link.
    if (id.isEmpty()) {
        logE(QStringLiteral("TerminalConnection: health-check — ping без taskId"));
        co_return std::nullopt;
    }
    const bool delivered = co_await waitForPingDelivery(id);
    if (!self)
        co_return std::nullopt;
    if (delivered) {
        m_with.health.markPingSuccess();
        logI(QStringLiteral("TerminalConnection: health-check успешен taskId[%1]").arg(id));
        co_return std::nullopt;
    }
    logE(QStringLiteral("TerminalConnection: health-check — ping не пришёл по Rabbit taskId[%1] "
                        "timeoutSec[%2]")
             .arg(id, LogValues::seconds(m_echoTimeout)));
    co_return TerminalReconnectReason::healthPingRabbitTimeout;
}

QCoro::Task<TerminalHealthCheck::PingPostResult> TerminalHealthCheck::postPing()
{
    QPointer<TerminalHealthCheck> self(this);
    // A ping can be accepted and fail only later, so the previous one is read again first. If it
    // failed as offline, no new ping is posted. If it cannot be fetched, the check simply goes on
    // to a new ping.
    if (m_lastPingTaskId) {
        const std::optional<TaskResponse> last =
            co_await TerminalsTaskHelpers::fetchTask(m_with.backend, *m_lastPingTaskId);
        if (!self)
            co_return PingPostResult{PingOutcome::inconclusive, std::nullopt};
        if (last && TerminalsTaskHelpers::isTerminalOfflineFailure(*last))
            co_return PingPostResult{PingOutcome::terminalOffline, last->id()};
    }
    const QString terminalId = m_with.terminals.terminalId();
    const QString componentKey = m_with.config.componentKey();
    logI(QStringLiteral("TerminalConnection: ping POST terminalId[%1] componentKey[%2]")
             .arg(terminalId, componentKey));
    QElapsedTimer elapsed;
    elapsed.start();
    // The client is captured by reference and must outlive the request; the id and key are copies.
    // Nothing here captures this object, which may be gone before the answer comes.
    Request<TaskResponse> request(
        m_with.backend.requests,
        [&client = m_with.backend.client, terminalId, componentKey]() -> QCoro::Task<TaskResponse> {
            return client.sendTask(componentKey, TaskData::guestScreenPing(), terminalId);
        },
        true, false);
    const ResponseDetails<TaskResponse> details = co_await request.send();
    if (!self)
        co_return PingPostResult{PingOutcome::inconclusive, std::nullopt};
    ServiceConnectionHealth &health = m_with.health;
    // A failed POST says nothing about the way from the terminal to the screen, so it is
    // inconclusive and causes no reconnect. The metrics get the text as it is, even empty; only
    // the log line gets the substitute.
    if (!details.response) {
        QString text = TerminalsTaskHelpers::failureText(details);
        health.markPingError(text);
        if (text.isEmpty())
            text = QString::fromUtf8(
                ApiUnknownError(QStringLiteral("Failed guest_screen_ping")).what());
        logE(QStringLiteral("TerminalConnection: ping POST ошибка"), text);
        co_return PingPostResult{PingOutcome::inconclusive, std::nullopt};
    }
    const TaskResponse &task = *details.response;
    logI(QStringLiteral("TerminalConnection: ping POST ответ taskId[%1] status[%2] elapsedMs[%3]")
             .arg(task.id())
             .arg(task.status())
             .arg(elapsed.elapsed()));
    // Remembered before the answer is judged, so the next check can look up an inconclusive ping
    // too.
    m_lastPingTaskId = task.id();
    if (TerminalsTaskHelpers::isTerminalOfflineFailure(task)) {
        health.markPingError(TerminalsTaskHelpers::extractTaskErrorMessage(task.result()));
        co_return PingPostResult{PingOutcome::terminalOffline, task.id()};
    }
    // Even a completed task is only accepted here: what proves the link is the echo over the
    // broker. A failure other than offline is recorded in the metrics but stays inconclusive.
    if (task.status() == 0 || task.isCompleted())
        co_return PingPostResult{PingOutcome::accepted, task.id()};
    if (task.isFailed())
        health.markPingError(task.result()
                                 ? std::optional(QString::fromStdString(task.result()->dump()))
                                 : std::nullopt);
    co_return PingPostResult{PingOutcome::inconclusive, task.id()};
}

QCoro::Task<bool> TerminalHealthCheck::waitForPingDelivery(QString taskId)
{
    // The echo can overtake the answer to the POST. Its id is then already in the set, and the
    // wait ends without a timer or promise.
    if (m_receivedPingTaskIds.remove(taskId))
        co_return true;
    // The ping stays the last one: the next check asks the backend whether it failed.
    endEchoWait();
    m_awaitedPingTaskId = taskId;
    // Shared by this coroutine, the timeout lambda and the member that the echo handler uses.
    // Echo, timeout and reset each test isFinished() first, so the earliest one decides the
    // result.
    auto delivery = std::make_shared<QPromise<void>>();
    delivery->start();
    m_pingDelivery = delivery;
    armOneShot(this, m_pingTimeoutTimer, m_echoTimeout, [delivery] {
        if (delivery->future().isFinished())
            return;
        delivery->setException(std::make_exception_ptr(std::runtime_error("ping echo timeout")));
        delivery->finish();
    });
    QPointer<TerminalHealthCheck> self(this);
    bool delivered = true;
    // The timeout and a reset both arrive as exceptions stored in the future, and both mean not
    // delivered.
    try {
        const QFuture<void> echo = delivery->future();
        co_await echo;
    } catch (...) {
        delivered = false;
    }
    if (!self)
        co_return false;
    // A reset meanwhile has replaced the wait: leave the new one alone.
    if (m_pingDelivery == delivery) {
        m_pingTimeoutTimer.reset();
        m_awaitedPingTaskId.reset();
        m_pingDelivery.reset();
    }
    // The handler put the id into the set before finishing the promise; it is taken out again so
    // that delivered pings do not pile up.
    if (delivered)
        m_receivedPingTaskIds.remove(taskId);
    co_return delivered;
}

void TerminalHealthCheck::onEchoReceived(const QString &taskId)
{
    if (taskId.isEmpty())
        return;
    // Stored even when nobody waits for it yet, which is what lets waitForPingDelivery() find an
    // early echo.
    m_receivedPingTaskIds.insert(taskId);
    if (m_awaitedPingTaskId == taskId && m_pingDelivery && !m_pingDelivery->future().isFinished())
        m_pingDelivery->finish();
}

void TerminalHealthCheck::forgetPings()
{
    m_lastPingTaskId.reset();
    endEchoWait();
    m_receivedPingTaskIds.clear();
}

void TerminalHealthCheck::endEchoWait()
{
    m_awaitedPingTaskId.reset();
    m_pingTimeoutTimer.reset();
    if (m_pingDelivery && !m_pingDelivery->future().isFinished()) {
        // The exception has to be set before finish(): a finished future takes no more, and the
        // wait would count as delivered.
        m_pingDelivery->setException(std::make_exception_ptr(std::logic_error(kPingReset)));
        m_pingDelivery->finish();
    }
    m_pingDelivery.reset();
}
