/*
 * Keeps the tasks a screen creates and settles them later from timers, so it needs a running Qt
 * event loop. create() validates the request, stores the task with status 0 and returns that early
 * state; find() gives a copy of its state at the time of asking. A subscribe ends with the current
 * context or an offline failure, a ping once its echo is published. Faults can fail the one and
 * delay or drop the other.
 */
#include "sim_task_board.h"

#include <stdexcept>

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include "app/models/tasks/task_data.h"
#include "sim_faults.h"

namespace {

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

SimTaskBoard::SimTaskBoard(const SimFaults &faults, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_faults(faults)
    , m_hooks(std::move(hooks))
{}

TaskResponse SimTaskBoard::create(const QString &terminalId, const QString &componentKey,
                                  const nlohmann::ordered_json &body)
{
    if (!body.is_object() || !body.contains("method") || !body["method"].is_string())
        throw std::invalid_argument("a task needs a \"method\" text");
    const QString method = QString::fromStdString(body["method"].get<std::string>());
    if (method != TaskData::kMethodSubscribe && method != TaskData::kMethodPing)
        throw std::invalid_argument("unknown task method " + method.toStdString());
    if (method == TaskData::kMethodSubscribe &&
        (!body.contains("payload") || !body["payload"].is_object()))
        throw std::invalid_argument("a subscribe task needs a \"payload\" object");
    // The 60 applies only if the key is absent; a value that is not a number makes value() throw
    // before the task is stored.
    const qint64 expiration = body.value("relative_expiration", qint64(60));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString now = nowText();
    std::optional<nlohmann::ordered_json> payload;
    // For a ping, a payload that is not an object is ignored rather than refused.
    if (body.contains("payload") && body["payload"].is_object())
        payload = body["payload"];
    const TaskResponse task(id, terminalId, componentKey, expiration, method, payload, 0,
                            std::nullopt, now, now);
    // Stored before its timer is started, since settle() ignores an id it cannot find.
    m_tasks.insert_or_assign(id, task);

    QPointer<SimTaskBoard> self(this);
    if (method == TaskData::kMethodSubscribe) {
        QTimer::singleShot(m_subscribeDelayMs, this, [self, id] {
            if (self)
                self->settleSubscribe(id);
        });
    } else if (m_faults.dropPingEcho()) {
        // No timer is started here, so the task stays at status 0.
        m_hooks.log(QStringLiteral("ping %1: echo dropped (fault)").arg(id));
    } else {
        QTimer::singleShot(m_faults.pingEchoDelayMs(), this, [self, id] {
            if (self)
                self->sendEcho(id);
        });
    }
    return task;
}

std::optional<TaskResponse> SimTaskBoard::find(const QString &id) const
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return std::nullopt;
    return it->second;
}

void SimTaskBoard::settle(const QString &id, qint64 status,
                          std::optional<nlohmann::ordered_json> result)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return;
    const TaskResponse &task = it->second;
    // The new object is complete before it replaces the one that task refers to. The creation time
    // is carried over.
    it->second = TaskResponse(task.id(), task.terminalId(), task.componentKey(),
                              task.relativeExpiration(), task.method(), task.payload(), status,
                              std::move(result), nowText(), task.createdAt());
}

void SimTaskBoard::settleSubscribe(const QString &id)
{
    // The fault and the context are read once the delay is over, not in create().
    if (m_faults.subscribeOffline()) {
        settle(id, TaskResponse::kStatusFailed,
               nlohmann::ordered_json{{"message", kOfflineMessage.toStdString()}});
        m_hooks.log(QStringLiteral("subscribe %1: failed, terminal offline (fault)").arg(id));
        return;
    }
    settle(id, TaskResponse::kStatusCompleted, m_hooks.currentContext().toJson());
    m_hooks.log(QStringLiteral("subscribe %1: completed with the current context").arg(id));
}

void SimTaskBoard::sendEcho(const QString &id)
{
    // settle() runs only if echoPing() did not throw; otherwise the task keeps its status. The
    // exception must end here, as this runs from a timer and Qt does not support exceptions
    // passing through its event loop.
    try {
        m_hooks.echoPing(id);
        settle(id, TaskResponse::kStatusCompleted, std::nullopt);
        m_hooks.log(QStringLiteral("ping %1: echo published").arg(id));
    } catch (const std::exception &e) {
        m_hooks.log(QStringLiteral("ping %1: echo not published: %2").arg(id, e.what()));
    }
}
