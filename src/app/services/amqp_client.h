#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include "amqp_connection_settings.h"
#include "amqp_exception.h"
#include "amqp_timings.h"

class AmqpWorker;

// The broker client: one connection with one channel, consuming one queue. rabbitmq-c blocks,
// so it runs on a worker thread of its own; this object lives on the UI thread and everything
// it reports arrives there as queued signals, in the order the worker saw it.
//
// A client serves one connection: open() once; after close() or connectionError() a new
// connection needs a new client. Nothing is emitted after close() or destruction.
class AmqpClient : public QObject
{
    Q_OBJECT

public:
    explicit AmqpClient(AmqpConnectionSettings settings, AmqpTimings timings = {},
                        QObject *parent = nullptr);
    // Waits at most AmqpTimings::destroyWait for an orderly close begun by close(), then cuts
    // the socket; a worker still stuck in a TCP connect after another such wait ends and is
    // deleted on its own.
    ~AmqpClient() override;

    // Connects in the background: TCP, PLAIN login with heartbeat and client properties, one
    // channel. Ends in connected() or connectionError(). Calls after the first do nothing.
    void open();
    // Passive durable declare of the settings' queue. The future fails with an AmqpException:
    // isQueueNotFound() when the queue does not exist (the connection stays usable and the
    // declare may be tried again), or the connection's error when the link ends first.
    // Requests made before connected() wait for it.
    QFuture<void> declareQueue();
    // Starts the consumer of the settings' queue, tagged with the queue name; deliveries
    // follow as delivered(), each acknowledged once its handlers returned, whatever they did
    // with it. At most AmqpConnection::kPrefetch wait unhandled. What the broker redelivers
    // after a lost connection is acknowledged and not delivered again. Fails like
    // declareQueue().
    QFuture<void> consume();
    // Returns at once. Once connected, the worker closes the channel and the connection in
    // order and ends; while connecting it gives up at once. Requests still waiting fail with
    // Kind::Closed.
    void close();

Q_SIGNALS:
    // Logged in, channel open.
    void connected();
    // One message of the queue, its body as sent.
    void delivered(const QByteArray &body);
    // The broker cancelled the consumer (the queue was deleted); the connection stays up.
    void streamEnded();
    // The broker closed the channel under the consumer; the connection stays up.
    void streamError(const AmqpException &error);
    // Connecting failed (Kind::ConnectionFailed after the attempts, or Kind::Connection with
    // the broker's reply code when it refused the login), or the connection was lost
    // (Kind::Connection: a broker close such as 320, a socket error, missed heartbeats).
    // The client is finished afterwards.
    void connectionError(const AmqpException &error);

private:
    void finish();

    const AmqpConnectionSettings m_settings;
    const AmqpTimings m_timings;
    QPointer<AmqpWorker> m_worker;
    bool m_connected = false;
    bool m_finished = false;
};
