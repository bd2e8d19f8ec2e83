#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QPair>
#include <QString>

struct amqp_connection_state_t_;
struct amqp_rpc_reply_t_;

// Hands on the broker through rabbitmq-c directly, independent of the screen's client: what the
// terminal backend and the POS plugin do there (declare a screen's durable queue, publish into
// it, delete it), and what tests look at (consumers, messages). Blocking, one connection kept
// open; a failed call throws std::runtime_error. A call that fails on a connection made earlier
// is tried once more on a new one, since the broker may have restarted in between.
class SimPublisher
{
public:
    struct Settings
    {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 5672;
        QString vhost;
        QString user;
        QString password;
    };

    explicit SimPublisher(Settings settings);
    ~SimPublisher();
    SimPublisher(const SimPublisher &) = delete;
    SimPublisher &operator=(const SimPublisher &) = delete;

    const Settings &settings() const { return m_settings; }

    void declareQueue(const QString &queue);
    void deleteQueue(const QString &queue);
    // Through the default exchange straight into the queue.
    void publish(const QString &queue, const QByteArray &body);
    int consumerCount(const QString &queue);
    // Messages ready for delivery: not counting those delivered and not yet acknowledged.
    int messageCount(const QString &queue);
    // Takes the oldest message off the queue (basic.get, acknowledged); absent when empty.
    std::optional<QByteArray> get(const QString &queue);

private:
    // Ready messages and consumers of `queue`.
    QPair<int, int> counts(const QString &queue);
    void run(const std::function<void()> &operation);
    void ensureConnected();
    void check(const amqp_rpc_reply_t_ &reply, const char *operation);
    void disconnect();

    Settings m_settings;
    amqp_connection_state_t_ *m_state = nullptr;
};
