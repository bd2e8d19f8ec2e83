#pragma once

#include <nlohmann/json.hpp>

#include <QHash>
#include <QHttpServerRequest>
#include <QString>

#include "app/services/amqp_connection_settings.h"
#include "broker_admin.h"
#include "loopback_http_server.h"

// The maker's terminal backend as the screen sees it: connect hands out the test broker and
// provisions the screen's queue; a ping task to the screen itself comes back over the broker;
// a subscribe task to the plugin settles with the plugin's context on the first poll, stamped
// with the registry's clock. The knobs make each step late or failing.
class FakeTerminalBackend
{
public:
    FakeTerminalBackend(BrokerAdmin &admin, AmqpConnectionSettings broker);

    QString url() const { return m_http.url(); }

    // When set, every call must carry "Bearer <token>" or is answered 401, as once a login
    // expired.
    std::optional<QString> requiredToken;
    // HTTP status of the connect and of creating a subscribe task (200 works).
    int connectStatus = 200;
    int subscribeStatus = 200;
    // The configured session timeout the connect answer carries.
    std::optional<qint64> sessionTimeoutMinutes;
    // Whether a created ping comes back over the broker.
    bool echoPings = true;
    // When set, a ping task answers failed with this message.
    std::optional<QString> pingFailure;
    // Later queries of the task find it failed with this message.
    void failTask(const QString &id, const QString &message);
    // The relative expiration every task is created with, in seconds.
    qint64 taskExpiration = 5;
    // The query of its state on which a subscribe task settles; 0 holds it unsettled.
    int subscribeSettlesOnPoll = 1;
    // When set, a subscribe task settles failed with this message.
    std::optional<QString> subscribeFailure;
    // When set, what a completed subscribe task carries instead of the plugin's context.
    std::optional<nlohmann::ordered_json> subscribeResult;

    int connects = 0;
    // Calls refused for a missing or stale token.
    int unauthorized = 0;
    int subscribes = 0;
    int pings = 0;
    // Queries of subscribe tasks.
    int subscribePolls = 0;

private:
    bool isAuthorized(const QHttpServerRequest &request);
    nlohmann::ordered_json task(const QString &id, const QString &terminal,
                                const QString &component, const QString &method, int status,
                                const std::optional<nlohmann::ordered_json> &result) const;
    // The stored state of a subscribe task after one more query.
    const nlohmann::ordered_json &pollSubscribe(const QString &id);

    BrokerAdmin &m_admin;
    AmqpConnectionSettings m_broker;
    LoopbackHttpServer m_http;
    // Each task's state as later queries see it.
    QHash<QString, nlohmann::ordered_json> m_tasks;
    // Queries so far of each subscribe task.
    QHash<QString, int> m_subscribePolls;
};
