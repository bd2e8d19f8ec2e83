/*
 * Serves three HTTP routes from one loopback server: connect, task creation and task query. Each
 * route checks the token first; connect and task creation then bump a counter before the knobs
 * decide the answer, so refused attempts are counted too. Created tasks are kept as JSON in
 * m_tasks, and later queries answer from there. A subscribe task also has an entry in
 * m_subscribePolls, which sends its queries through pollSubscribe and moves it on. A ping task
 * keeps the state it was created with unless failTask changes it, and its echo leaves through the
 * broker admin.
 */
#include "fake_terminal_backend.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include "support/registry/registry.h"
#include "support/utils/clock.h"

namespace {
// Picks the branch of the tasks route: a task for this component is a ping, one for another
// component a subscribe, whatever its method says.
const QString kScreenComponent = QStringLiteral("guest-screen-app");

QHttpServerResponse answer(const nlohmann::ordered_json &body, int status = 200)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"),
                               QByteArray::fromStdString(body.dump()),
                               QHttpServerResponse::StatusCode(status));
}

// A context of the paired POS terminal of the fixture payload.
nlohmann::ordered_json pluginContext()
{
    return {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", "idle"}};
}
} // namespace

FakeTerminalBackend::FakeTerminalBackend(BrokerAdmin &admin, AmqpConnectionSettings broker)
    : m_admin(admin)
    , m_broker(std::move(broker))
{
    QHttpServer &server = m_http.server();
    server.route(
        QStringLiteral("/api/v1/terminals/<arg>/components/<arg>/connect"),
        [this](const QString &screen, const QString &component, const QHttpServerRequest &request) {
            if (!isAuthorized(request))
                return answer({{"error", "unauthorized"}}, 401);
            ++connects;
            if (connectStatus != 200)
                return answer({{"error", "connect refused"}}, connectStatus);
            // The backend provisions the screen's queue with every connect.
            try {
                // The name is joined the same way as for the ping echo below, "t1" and
                // "guest-screen-app" giving "t1-guest-screen-app"; change both together or echoes
                // miss the queue.
                m_admin.declareQueue(screen + QLatin1Char('-') + component);
            } catch (const std::exception &) {
                return answer({{"error", "broker unavailable"}}, 503);
            }
            // Starts as an empty object, so without a timeout "data" is sent as {} and not null.
            nlohmann::ordered_json config = nlohmann::ordered_json::object();
            if (sessionTimeoutMinutes)
                config["session_timeout_minutes"] = *sessionTimeoutMinutes;
            return answer({{"id", screen.toStdString()},
                           {"number", 1},
                           {"rabbit_mq_config",
                            {{"user", m_broker.user.toStdString()},
                             {"password", m_broker.password.toStdString()},
                             {"vhost", m_broker.virtualHost.toStdString()},
                             {"host", "127.0.0.1"},
                             {"port", QString::number(m_broker.port).toStdString()}}},
                           {"config", {{"data", config}}},
                           {"attributes", nlohmann::ordered_json::array()},
                           {"tasks", nlohmann::ordered_json::array()}});
        });
    server.route(
        QStringLiteral("/api/v1/terminals/<arg>/components/<arg>/tasks"),
        [this](const QString &terminal, const QString &component,
               const QHttpServerRequest &request) {
            if (!isAuthorized(request))
                return answer({{"error", "unauthorized"}}, 401);
            const nlohmann::ordered_json body =
                nlohmann::ordered_json::parse(request.body().toStdString(), nullptr, false);
            const QString method = QString::fromStdString(body.value("method", ""));
            if (component != kScreenComponent) {
                ++subscribes;
                if (subscribeStatus != 200)
                    return answer({{"error", "subscribe refused"}}, subscribeStatus);
                // The number is the count of attempts, so after one refused subscribe the first
                // stored task is "subscribe-2".
                const QString id = QStringLiteral("subscribe-%1").arg(subscribes);
                m_tasks.insert(id, task(id, terminal, component, method, 0, std::nullopt));
                // Marks the task as one that settles by polling; the query route tells it from a
                // ping by this entry.
                m_subscribePolls.insert(id, 0);
                return answer(m_tasks.value(id));
            }
            ++pings;
            const QString id = QStringLiteral("ping-%1").arg(pings);
            std::optional<nlohmann::ordered_json> failure;
            if (pingFailure)
                failure = nlohmann::ordered_json{{"message", pingFailure->toStdString()}};
            // Status 2 means failed and 0 open; a ping set to fail is stored as failed from the
            // start, still answered with 200 and not echoed.
            m_tasks.insert(id, task(id, terminal, component, method, failure ? 2 : 0, failure));
            if (echoPings && !failure) {
                const nlohmann::ordered_json echo = {{"method", "create_task"},
                                                     {"data",
                                                      {{"id", id.toStdString()},
                                                       {"terminal_id", terminal.toStdString()},
                                                       {"component_key", component.toStdString()},
                                                       {"method", "guest_screen_ping"}}}};
                // Published before the answer is returned, so the client may get the message
                // before it knows the task's id.
                try {
                    m_admin.publish(terminal + QLatin1Char('-') + component,
                                    QByteArray::fromStdString(echo.dump()));
                } catch (const std::exception &) {
                    // Lost like any message sent while the broker is down.
                }
            }
            return answer(m_tasks.value(id));
        });
    server.route(QStringLiteral("/api/v1/tasks/<arg>"),
                 [this](const QString &id, const QHttpServerRequest &request) {
                     if (!isAuthorized(request))
                         return answer({{"error", "unauthorized"}}, 401);
                     if (!m_tasks.contains(id))
                         return answer({{"error", "no such task"}}, 404);
                     if (m_subscribePolls.contains(id))
                         return answer(pollSubscribe(id));
                     return answer(m_tasks.value(id));
                 });
}

bool FakeTerminalBackend::isAuthorized(const QHttpServerRequest &request)
{
    if (!requiredToken || request.value("Authorization") == "Bearer " + requiredToken->toUtf8())
        return true;
    ++unauthorized;
    return false;
}

// Counts one query and settles the task when its turn has come: with subscribeSettlesOnPoll at 3,
// polls 1 and 2 return status 0 and the third sets 1 or 2. The reference points into m_tasks, so
// use it before another task is inserted.
const nlohmann::ordered_json &FakeTerminalBackend::pollSubscribe(const QString &id)
{
    ++subscribePolls;
    const int polls = ++m_subscribePolls[id];
    nlohmann::ordered_json &stored = m_tasks[id];
    // A settled task, also one failed by failTask, keeps its state while its polls are still
    // counted. Comparing with less-than lets a knob lowered between queries settle the task on the
    // next one.
    if (stored["status"] != 0 || subscribeSettlesOnPoll <= 0 || polls < subscribeSettlesOnPoll)
        return stored;
    if (subscribeFailure) {
        stored["status"] = 2;
        stored["result"] = {{"message", subscribeFailure->toStdString()}};
    } else {
        stored["status"] = 1;
        stored["result"] = subscribeResult.value_or(pluginContext());
    }
    // Looks the clock up at each settling, so a clock the test has replaced counts. created_at
    // keeps its fixed value.
    stored["updated_at"] = service<Clock>().now().toUTC().toString(Qt::ISODateWithMs).toStdString();
    return stored;
}

// Overwrites the state in place and leaves updated_at alone; pollSubscribe passes over non-zero
// statuses, so it won't settle the task again.
void FakeTerminalBackend::failTask(const QString &id, const QString &message)
{
    nlohmann::ordered_json &stored = m_tasks[id];
    stored["status"] = 2;
    stored["result"] = {{"message", message.toStdString()}};
}

nlohmann::ordered_json
FakeTerminalBackend::task(const QString &id, const QString &terminal, const QString &component,
                          const QString &method, int status,
                          const std::optional<nlohmann::ordered_json> &result) const
{
    nlohmann::ordered_json json = {{"id", id.toStdString()},
                                   {"terminal_id", terminal.toStdString()},
                                   {"component_key", component.toStdString()},
                                   {"relative_expiration", taskExpiration},
                                   {"method", method.toStdString()},
                                   {"status", status},
                                   {"updated_at", "2026-03-05T14:00:00Z"},
                                   {"created_at", "2026-03-05T14:00:00Z"}};
    // An unsettled task has no "result" key at all, not a null one.
    if (result)
        json["result"] = *result;
    return json;
}
