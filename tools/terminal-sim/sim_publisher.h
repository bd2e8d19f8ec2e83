#pragma once

#include <QByteArray>
#include <QString>

struct amqp_connection_state_t_;
struct amqp_rpc_reply_t_;

// The simulator's hands on the broker: what the terminal backend and the POS plugin do there
// (declare a screen's durable queue, publish into it, delete it). Blocking, one connection kept
// open; a failed call throws std::runtime_error and the next call connects afresh, so a broker
// restart costs one failed publish at most.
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

private:
    void ensureConnected();
    void check(const amqp_rpc_reply_t_ &reply, const char *operation);
    void disconnect();

    Settings m_settings;
    amqp_connection_state_t_ *m_state = nullptr;
};
