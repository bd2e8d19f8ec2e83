#pragma once

#include <chrono>
#include <optional>

#include <QFuture>
#include <QSignalSpy>

#include "app/services/amqp_client.h"
#include "app/services/amqp_exception.h"
#include "app/services/amqp_timings.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

// Product timings shrunk where a test would otherwise wait for them.
inline AmqpTimings quickTimings()
{
    AmqpTimings timings;
    timings.attemptDelay = 50ms;
    timings.pollInterval = 20ms;
    timings.socketTimeout = 3s;
    timings.closeTimeout = 500ms;
    return timings;
}

// Runs the event loop until the future settles.
inline bool settles(const QFuture<void> &future, std::chrono::milliseconds timeout = 5s)
{
    return waitFor([&future] { return future.isFinished(); }, timeout);
}

// The failure of a settled future; absent when it succeeded. A future cancelled without an
// error would look like success to a co_await, so it fails the test.
inline std::optional<AmqpException> failureOf(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (const AmqpException &error) {
        return error;
    }
    if (future.isCanceled()) {
        ADD_FAILURE() << "future cancelled without an error";
        return AmqpException();
    }
    return std::nullopt;
}

// Records everything a client emits.
struct AmqpClientSignals
{
    explicit AmqpClientSignals(AmqpClient &client)
        : connected(&client, &AmqpClient::connected)
        , delivered(&client, &AmqpClient::delivered)
        , streamEnded(&client, &AmqpClient::streamEnded)
        , streamError(&client, &AmqpClient::streamError)
        , connectionError(&client, &AmqpClient::connectionError)
    {}

    qsizetype total() const
    {
        return connected.size() + delivered.size() + streamEnded.size() + streamError.size() +
               connectionError.size();
    }

    QSignalSpy connected;
    QSignalSpy delivered;
    QSignalSpy streamEnded;
    QSignalSpy streamError;
    QSignalSpy connectionError;
};

// Opens the client, declares its queue and starts its consumer; fails the test when any step
// does not succeed. Call through ASSERT_NO_FATAL_FAILURE.
inline void startConsuming(AmqpClient &client, AmqpClientSignals &events)
{
    client.open();
    ASSERT_TRUE(waitFor([&events] { return !events.connected.isEmpty(); }));
    const QFuture<void> declare = client.declareQueue();
    const QFuture<void> consume = client.consume();
    ASSERT_TRUE(settles(declare));
    ASSERT_FALSE(failureOf(declare));
    ASSERT_TRUE(settles(consume));
    ASSERT_FALSE(failureOf(consume));
}
