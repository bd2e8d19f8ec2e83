#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include "amqp_connection_settings.h"
#include "amqp_exception.h"
#include "amqp_timings.h"

class AmqpConnection;

// The thread that owns one rabbitmq-c connection for its whole life: connects with retries,
// runs the requests the client queues, waits for deliveries and reports everything through
// its signals, emitted on this thread. It never logs: the logger belongs to the UI thread.
// Once stopped or failed it ends; a new connection needs a new worker.
class AmqpWorker : public QThread
{
    Q_OBJECT

public:
    enum class Request { DeclareQueue, Consume };

    // Delete only once finished (see QThread::finished).
    AmqpWorker(AmqpConnectionSettings settings, AmqpTimings timings);
    ~AmqpWorker() override;

    // Thread-safe. The future fails with the request's error, or with the connection's when
    // the link ends first; it never completes silently without running.
    QFuture<void> enqueue(Request request);
    // Thread-safe. The delivery with `deliveryTag` and all before it are handled: the worker
    // acknowledges them, and the broker sends the next ones.
    void acknowledge(quint64 deliveryTag);
    // Thread-safe. Ends the worker after an orderly close; nothing is emitted from now on.
    void requestStop();
    // Thread-safe. Like requestStop, and also shuts the socket down so that a blocking read
    // returns at once; the connection is not closed in order.
    void abort();

Q_SIGNALS:
    void connected();
    void delivered(const QByteArray &body, quint64 deliveryTag, bool redelivered);
    void streamEnded();
    void streamError(const AmqpException &error);
    void connectionError(const AmqpException &error);

protected:
    void run() override;

private:
    struct PendingRequest
    {
        Request request;
        QPromise<void> promise;
    };

    // The logged-in connection with its channel open, or null when stopped meanwhile.
    std::unique_ptr<AmqpConnection> connectWithRetries();
    void serve(AmqpConnection &connection);
    // Sleeps until the broker sends something, a request or a stop comes, or the idle wait ends;
    // then how long the library may wait for the rest of a frame: none when nothing came in.
    std::chrono::milliseconds awaitInput(const AmqpConnection &connection);
    // Wakes awaitInput from another thread.
    void wakeUp();
    void runRequests(AmqpConnection &connection);
    void acknowledgeHandled(AmqpConnection &connection);
    bool isStopping() const;
    bool isAborting() const;
    // Waits for the pause or a stop; true when stopping.
    bool pauseUnlessStopping(std::chrono::milliseconds pause);
    // Keeps what abort() needs to cut the connection's socket; -1 forgets it.
    void setSocketDescriptor(int descriptor);
    // Fails the waiting requests and every later one with `reason`.
    void endRequests(const AmqpException &reason);

    const AmqpConnectionSettings m_settings;
    const AmqpTimings m_timings;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PendingRequest> m_requests;
    quint64 m_handledTag = 0;
    quint64 m_acknowledgedTag = 0;
    bool m_stopping = false;
    bool m_aborting = false;
    bool m_ended = false;
    AmqpException m_endReason;
    int m_abortHandle = -1;
    // The pipe that wakes awaitInput; -1 where there is none, and the worker looks at its
    // requests every poll interval instead.
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
