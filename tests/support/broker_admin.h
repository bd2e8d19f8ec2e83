#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "app/services/amqp_connection_settings.h"

struct amqp_connection_state_t_;
struct amqp_rpc_reply_t_;

// The test's own hands on the broker, through rabbitmq-c directly and independent of the
// product's client: creates and deletes queues, publishes, counts consumers. Blocking; a failed
// call throws std::runtime_error. A call that fails on a connection made earlier is tried once
// more on a new one, since the broker may have restarted in between.
class BrokerAdmin
{
public:
    // Host 127.0.0.1 and GS_TEST_BROKER_PORT, _USER, _PASSWORD, _VHOST; absent when no port is
    // set.
    static std::optional<AmqpConnectionSettings> settingsFromEnvironment();

    explicit BrokerAdmin(AmqpConnectionSettings settings);
    ~BrokerAdmin();
    BrokerAdmin(const BrokerAdmin &) = delete;
    BrokerAdmin &operator=(const BrokerAdmin &) = delete;

    // Durable, as the terminal backend creates the screens' queues.
    void declareQueue(const QString &queue);
    void deleteQueue(const QString &queue);
    // Through the default exchange straight into the queue.
    void publish(const QString &queue, const QByteArray &body);
    int consumerCount(const QString &queue);
    // Takes the oldest message off the queue (basic.get, acknowledged); absent when empty.
    std::optional<QByteArray> get(const QString &queue);

private:
    void run(const std::function<void()> &operation);
    void ensureConnected();
    void check(const amqp_rpc_reply_t_ &reply, const char *operation);
    void disconnect();

    AmqpConnectionSettings m_settings;
    amqp_connection_state_t_ *m_state = nullptr;
};
