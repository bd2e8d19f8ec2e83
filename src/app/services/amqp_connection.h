#pragma once

#include <chrono>

#include <QByteArray>
#include <QString>

#include "amqp_connection_settings.h"
#include "amqp_exception.h"
#include "amqp_timings.h"

struct amqp_connection_state_t_;
struct amqp_rpc_reply_t_;
struct amqp_socket_t_;

// One rabbitmq-c connection with its single channel. Blocking and not thread-safe: only the
// client's worker thread touches it. Failures are thrown as AmqpException; a channel closed by
// the broker is reopened by the next request that needs it.
class AmqpConnection
{
public:
    // Deliveries the broker sends ahead of their acknowledgement: what the screen may hold of
    // a flood at once, in memory and in its event queue.
    static constexpr int kPrefetch = 10;

    // What the broker sent while the worker was waiting.
    struct Event
    {
        enum class Type { None, Delivery, ConsumerCancelled, ChannelClosed };
        Type type = Type::None;
        QByteArray body;
        quint64 deliveryTag = 0;
        // Delivered before, to a consumer whose connection ended before it acknowledged.
        bool redelivered = false;
        AmqpException error;
    };

    AmqpConnection();
    ~AmqpConnection();
    AmqpConnection(const AmqpConnection &) = delete;
    AmqpConnection &operator=(const AmqpConnection &) = delete;

    // TCP connect (with the TLS handshake when the settings ask for it), then login. A broker
    // that cannot be reached or drops the socket gives Kind::Connection with reply code 0; a
    // certificate that does not verify gives Kind::TlsVerification with OpenSSL's reason; a
    // refused login carries the broker's reply code.
    void connectSocket(const AmqpConnectionSettings &settings, const AmqpTimings &timings);
    void login(const AmqpConnectionSettings &settings, const AmqpTimings &timings);
    // The socket descriptor once open, else -1.
    int socketDescriptor() const;
    // Whether the library holds read input not yet taken: then the socket may be quiet while
    // a delivery waits.
    bool hasBufferedInput() const;
    // The heartbeat period agreed with the broker; zero when there is none.
    std::chrono::seconds heartbeat() const;
    void openChannel();
    // Passive, durable: the queue must exist; a missing one is a 404 channel error.
    void declareQueuePassive(const QString &queue);
    // Consumer tagged with the queue name, with at most kPrefetch deliveries unacknowledged;
    // nothing happens when already consuming.
    void consume(const QString &queue);
    // Acknowledges every delivery up to `deliveryTag` of the current consumer; nothing happens
    // once its channel is gone (the broker then requeues what was not acknowledged).
    void acknowledge(quint64 deliveryTag);
    bool isConsuming() const { return m_consuming; }
    // Waits at most `timeout` for a delivery or a notice from the broker, answering heartbeats
    // meanwhile. A lost connection or one closed by the broker is thrown.
    Event waitEvent(std::chrono::milliseconds timeout);
    // Orderly channel and connection close, bounded by `timeout`; failures are ignored.
    void close(std::chrono::milliseconds timeout) noexcept;

private:
    // A TLS socket on the connection that verifies the broker's chain and host name.
    amqp_socket_t_ *newTlsSocket(const AmqpConnectionSettings &settings);
    Event nextFrame(std::chrono::milliseconds timeout);
    // Throws the failure a reply reports, after answering a close from the broker.
    void check(const amqp_rpc_reply_t_ &reply);
    void setRpcTimeout(std::chrono::milliseconds timeout);

    amqp_connection_state_t_ *m_state;
    // Why OpenSSL refused the broker's certificate in the handshake; empty when it did not.
    QString m_tlsFailure;
    bool m_loggedIn = false;
    bool m_channelOpen = false;
    bool m_consuming = false;
};
