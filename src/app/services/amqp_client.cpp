#include "amqp_client.h"

#include <QDeadlineTimer>
#include <QPromise>

#include "amqp_worker.h"

namespace {

QFuture<void> failedFuture(const AmqpException &error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
    return promise.future();
}

} // namespace

AmqpClient::AmqpClient(AmqpConnectionSettings settings, AmqpTimings timings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_timings(timings)
{}

AmqpClient::~AmqpClient()
{
    if (!m_worker)
        return;
    m_worker->disconnect(this);
    // A closed client's worker is given a moment to finish its orderly close; an open one's
    // socket is cut at once.
    if (!m_finished || !m_worker->wait(QDeadlineTimer(m_timings.destroyWait))) {
        m_worker->abort();
        if (!m_worker->wait(QDeadlineTimer(m_timings.destroyWait)))
            return;
    }
    delete m_worker.data();
}

void AmqpClient::open()
{
    if (m_worker || m_finished)
        return;
    m_worker = new AmqpWorker(m_settings, m_timings);
    // The worker outlives a client that is closed or destroyed while it still winds down.
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    // Queued events already on their way when the client finishes must not come through.
    connect(
        m_worker, &AmqpWorker::connected, this,
        [this] {
            if (m_finished)
                return;
            m_connected = true;
            Q_EMIT connected();
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AmqpWorker::delivered, this,
        [this](const QByteArray &body, quint64 deliveryTag, bool redelivered) {
            if (m_finished)
                return;
            // The previous connection got it first and may have shown it; a consumer without
            // acknowledgements would have lost it with that connection, so it is passed over.
            if (!redelivered)
                Q_EMIT delivered(body);
            // Handled now: only then may the broker send more, so a flood waits there and not
            // in this thread's event queue.
            if (m_worker)
                m_worker->acknowledge(deliveryTag);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AmqpWorker::streamEnded, this,
        [this] {
            if (!m_finished)
                Q_EMIT streamEnded();
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AmqpWorker::streamError, this,
        [this](const AmqpException &error) {
            if (!m_finished)
                Q_EMIT streamError(error);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AmqpWorker::connectionError, this,
        [this](const AmqpException &error) {
            if (m_finished)
                return;
            finish();
            Q_EMIT connectionError(error);
        },
        Qt::QueuedConnection);
    m_worker->start();
}

QFuture<void> AmqpClient::declareQueue()
{
    if (!m_worker || m_finished)
        return failedFuture(AmqpException());
    return m_worker->enqueue(AmqpWorker::Request::DeclareQueue);
}

QFuture<void> AmqpClient::consume()
{
    if (!m_worker || m_finished)
        return failedFuture(AmqpException());
    return m_worker->enqueue(AmqpWorker::Request::Consume);
}

void AmqpClient::close()
{
    if (m_finished)
        return;
    finish();
    if (!m_worker)
        return;
    // Before the login there is nothing to close in order, and the worker may be blocked
    // reading the handshake: cut the socket.
    if (m_connected)
        m_worker->requestStop();
    else
        m_worker->abort();
}

void AmqpClient::finish()
{
    m_finished = true;
    if (m_worker)
        m_worker->disconnect(this);
}
