/*
 * Runs one broker connection on its own thread, from connecting to closing. After connecting,
 * serve() loops: run queued requests, acknowledge handled deliveries, sleep until input or a
 * wake-up, then let the library read one event and emit it. Other threads change the shared fields
 * under m_mutex and then wake the worker, through the pipe when it sleeps in poll or through
 * m_wake when it pauses between attempts. At the end endRequests() fails whatever is still queued,
 * so no future stays unanswered.
 */
#include "amqp_worker.h"

#include <algorithm>

#include "amqp_connection.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The abort handle is a duplicate of the library's descriptor where the platform allows: the
// library closes its own descriptor on some failures, and a number reused meanwhile by another
// thread must never be shut down.
int holdSocket(int descriptor)
{
#ifdef _WIN32
    return descriptor;
#else
    return ::dup(descriptor);
#endif
}

void releaseSocket(int handle)
{
#ifdef _WIN32
    // Here the handle is the library's own descriptor, so closing it is left to the library.
    Q_UNUSED(handle);
#else
    ::close(handle);
#endif
}

void shutdownSocket(int handle)
{
#ifdef _WIN32
    ::shutdown(SOCKET(handle), SD_BOTH);
#else
    ::shutdown(handle, SHUT_RDWR);
#endif
}

void fail(QPromise<void> &promise, const AmqpException &error)
{
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
}

} // namespace

AmqpWorker::AmqpWorker(AmqpConnectionSettings settings, AmqpTimings timings)
    : m_settings(std::move(settings))
    , m_timings(timings)
{
#ifndef _WIN32
    int ends[2];
    // Both ends are non-blocking: wakeUp() must not stall its caller on a full pipe, and
    // awaitInput() reads until the pipe is empty. If pipe2 fails, both ends stay -1 and the worker
    // falls back to the poll interval.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = ends[0];
        m_wakeWrite = ends[1];
    }
#endif
}

AmqpWorker::~AmqpWorker()
{
#ifndef _WIN32
    for (const int end : {m_wakeRead, m_wakeWrite}) {
        if (end >= 0)
            ::close(end);
    }
#endif
}

void AmqpWorker::wakeUp()
{
#ifndef _WIN32
    // A full pipe has its wake-up waiting already.
    const char byte = 1;
    if (m_wakeWrite >= 0) {
        [[maybe_unused]] const auto written = ::write(m_wakeWrite, &byte, 1);
    }
#endif
}

std::chrono::milliseconds AmqpWorker::awaitInput(const AmqpConnection &connection)
{
#ifdef _WIN32
    Q_UNUSED(connection);
    return m_timings.pollInterval;
#else
    // Bytes the library has already read no longer show up in poll, so sleeping on the socket
    // could hold back a delivery that is already here.
    if (m_wakeRead < 0 || connection.hasBufferedInput())
        return m_timings.pollInterval;
    std::chrono::milliseconds wait = m_timings.idleWait;
    // A heartbeat of zero leaves the idle wait as the only bound. A 4 s heartbeat allows 2000 ms,
    // so the default idle wait of 1000 ms stands.
    if (connection.heartbeat().count() > 0)
        wait = std::min<std::chrono::milliseconds>(wait, connection.heartbeat() / 2);
    pollfd watched[2] = {{connection.socketDescriptor(), POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    // A timeout (0) and a failed or interrupted poll (-1) both end in a wait of zero below.
    const int ready = ::poll(watched, 2, int(wait.count()));
    char drained[64];
    // Takes all waiting wake-ups at once. None is lost: the next round of serve() looks at the
    // requests and tags again, and a byte written after this ends the next poll at once.
    while (::read(m_wakeRead, drained, sizeof drained) > 0) {
    }
    // A closed or failed socket is input as well: the library reports it.
    return ready > 0 && watched[0].revents != 0 ? m_timings.pollInterval
                                                : std::chrono::milliseconds(0);
#endif
}

QFuture<void> AmqpWorker::enqueue(Request request)
{
    QPromise<void> promise;
    promise.start();
    QFuture<void> future = promise.future();
    // endRequests() sets m_ended and empties the queue under this same lock, so a request is
    // either queued in time and failed there, or comes late and is failed here.
    std::unique_lock lock(m_mutex);
    if (m_ended) {
        const AmqpException reason = m_endReason;
        // Settling the promise can run a caller's continuation, which may call back into the
        // worker and need this mutex.
        lock.unlock();
        fail(promise, reason);
        return future;
    }
    m_requests.push_back(PendingRequest{request, std::move(promise)});
    lock.unlock();
    wakeUp();
    return future;
}

void AmqpWorker::acknowledge(quint64 deliveryTag)
{
    {
        std::lock_guard lock(m_mutex);
        // The tag never goes back: acknowledging 5 after 7 leaves 7.
        m_handledTag = std::max(m_handledTag, deliveryTag);
    }
    // The broker holds back further deliveries until these are acknowledged.
    wakeUp();
}

void AmqpWorker::requestStop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // A stop has two sleeps to end: the pause between connection attempts waits on m_wake,
    // awaitInput() on the pipe.
    m_wake.notify_all();
    wakeUp();
}

void AmqpWorker::abort()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_aborting = true;
        // Done under the lock, so that setSocketDescriptor() cannot release the handle in the
        // meantime.
        if (m_abortHandle >= 0)
            shutdownSocket(m_abortHandle);
    }
    m_wake.notify_all();
    wakeUp();
}

void AmqpWorker::run()
{
    // A default AmqpException has the kind Closed, so requests left over after a plain stop fail
    // as closed. A real error replaces it below.
    AmqpException endReason;
    std::unique_ptr<AmqpConnection> connection;
    try {
        connection = connectWithRetries();
        if (connection) {
            if (!isStopping())
                Q_EMIT connected();
            serve(*connection);
            if (!isAborting())
                connection->close(m_timings.closeTimeout);
        }
    } catch (const AmqpException &error) {
        // After a stop, errors such as a cut socket are its consequence: they are not reported,
        // and the reason stays Closed.
        if (!isStopping()) {
            endReason = error;
            Q_EMIT connectionError(error);
        }
    } catch (const std::exception &error) {
        if (!isStopping()) {
            endReason =
                AmqpException(AmqpException::Kind::Connection, 0, QString::fromUtf8(error.what()));
            Q_EMIT connectionError(endReason);
        }
    }
    // The abort handle goes before the connection. On Windows it is the library's own descriptor,
    // and a late abort() could otherwise hit a number already closed and reused.
    setSocketDescriptor(-1);
    connection.reset();
    endRequests(endReason);
}

std::unique_ptr<AmqpConnection> AmqpWorker::connectWithRetries()
{
    for (int attempt = 1;; ++attempt) {
        auto connection = std::make_unique<AmqpConnection>();
        try {
            connection->connectSocket(m_settings, m_timings);
            // From here on abort() can cut a blocked login. During connectSocket() there is no
            // handle yet, so a stop has to wait for that call to return.
            setSocketDescriptor(connection->socketDescriptor());
            connection->login(m_settings, m_timings);
            connection->openChannel();
            return connection;
        } catch (const AmqpException &error) {
            setSocketDescriptor(-1);
            if (isStopping())
                return nullptr;
            // A broker that answered and refused will refuse again, and a certificate that did
            // not verify will be the same on the next try.
            if (error.replyCode() != 0 || error.kind() == AmqpException::Kind::TlsVerification)
                throw;
            // With the defaults, five attempts have four pauses of 1500 ms between them, 6 s in
            // all besides the attempts themselves; the fifth failure throws without a pause.
            if (attempt >= m_timings.connectionAttempts)
                throw AmqpException(AmqpException::Kind::ConnectionFailed, 0, error.text());
        }
        if (pauseUnlessStopping(m_timings.attemptDelay))
            return nullptr;
    }
}

void AmqpWorker::serve(AmqpConnection &connection)
{
    while (!isStopping()) {
        runRequests(connection);
        acknowledgeHandled(connection);
        // Read before waiting, so that a closed channel is judged by the state before the event:
        // without a consumer there was no stream to report as failed.
        const bool wasConsuming = connection.isConsuming();
        const std::chrono::milliseconds wait = awaitInput(connection);
        if (isStopping())
            return;
        const AmqpConnection::Event event = connection.waitEvent(wait);
        // An event that came in together with a stop is dropped unreported.
        if (isStopping())
            return;
        switch (event.type) {
        case AmqpConnection::Event::Type::None:
            break;
        case AmqpConnection::Event::Type::Delivery:
            Q_EMIT delivered(event.body, event.deliveryTag, event.redelivered);
            break;
        case AmqpConnection::Event::Type::ConsumerCancelled:
            Q_EMIT streamEnded();
            break;
        case AmqpConnection::Event::Type::ChannelClosed:
            if (wasConsuming)
                Q_EMIT streamError(event.error);
            break;
        }
    }
}

void AmqpWorker::runRequests(AmqpConnection &connection)
{
    for (;;) {
        PendingRequest pending;
        {
            // The lock covers only taking the request, not the broker's reply, so enqueue() never
            // waits for the network.
            std::lock_guard lock(m_mutex);
            if (m_stopping || m_requests.empty())
                return;
            pending = std::move(m_requests.front());
            m_requests.pop_front();
        }
        try {
            switch (pending.request) {
            case Request::DeclareQueue:
                connection.declareQueuePassive(m_settings.queue);
                break;
            case Request::Consume:
                connection.consume(m_settings.queue);
                {
                    // A consumer's delivery tags count from 1 on its channel.
                    std::lock_guard lock(m_mutex);
                    // Left at 40, both tags would keep the new consumer's deliveries 1 to 40 from
                    // being acknowledged.
                    m_handledTag = m_acknowledgedTag = 0;
                }
                break;
            }
            pending.promise.finish();
        } catch (const AmqpException &error) {
            // The caller's future fails first. On a rethrow run() then reports the connection
            // error, and endRequests() fails the requests behind this one.
            fail(pending.promise, error);
            // A channel error leaves the connection usable; anything else ends it.
            if (error.kind() != AmqpException::Kind::Channel)
                throw;
        }
    }
}

void AmqpWorker::acknowledgeHandled(AmqpConnection &connection)
{
    quint64 handled = 0;
    {
        std::lock_guard lock(m_mutex);
        // With 7 handled and 4 acknowledged, one acknowledgement for 7 covers 5, 6 and 7; with 7
        // and 7 nothing is sent.
        if (m_handledTag <= m_acknowledgedTag)
            return;
        handled = m_acknowledgedTag = m_handledTag;
    }
    // One acknowledgement covers every delivery handled since the last.
    connection.acknowledge(handled);
}

bool AmqpWorker::isStopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

bool AmqpWorker::isAborting() const
{
    std::lock_guard lock(m_mutex);
    return m_aborting;
}

bool AmqpWorker::pauseUnlessStopping(std::chrono::milliseconds pause)
{
    std::unique_lock lock(m_mutex);
    // The predicate also catches a stop that came before the wait began, whose notification nobody
    // heard. False means the pause ran out.
    return m_wake.wait_for(lock, pause, [this] { return m_stopping; });
}

void AmqpWorker::setSocketDescriptor(int descriptor)
{
    std::lock_guard lock(m_mutex);
    if (m_abortHandle >= 0)
        releaseSocket(m_abortHandle);
    // If dup() fails the handle is -1, and abort() can then only set its flags and wake the
    // worker.
    m_abortHandle = descriptor >= 0 ? holdSocket(descriptor) : -1;
    // An abort that came before the descriptor was known still cuts the socket.
    if (m_aborting && m_abortHandle >= 0)
        shutdownSocket(m_abortHandle);
}

void AmqpWorker::endRequests(const AmqpException &reason)
{
    std::deque<PendingRequest> requests;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_endReason = reason;
        // The queue is emptied under the lock but the promises are failed outside it: a
        // continuation may call enqueue(), which takes the same mutex.
        requests.swap(m_requests);
    }
    for (PendingRequest &pending : requests)
        fail(pending.promise, reason);
}
