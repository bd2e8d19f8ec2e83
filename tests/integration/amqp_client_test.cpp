/*
 * Runs the client against a live broker: ordered delivery, missing and deleted queues, refused
 * logins, closing, and destruction while connecting or inside a handler. The fixture's admin acts
 * on the broker's side, creating queues, publishing and counting consumers, while
 * AmqpClientSignals records what the client emits. Helpers holding fatal assertions are wrapped in
 * ASSERT_NO_FATAL_FAILURE, since such an assertion only returns from the helper and the test would
 * otherwise go on.
 */
#include <gtest/gtest.h>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "amqp_test_helpers.h"
#include "app/services/amqp_client.h"
#include "support/broker_fixture.h"

namespace {

// Takes the first argument of each recorded emission, in the order of emission, so the result can
// be compared directly with the list of sent bodies.
QList<QByteArray> bodiesOf(const QSignalSpy &delivered)
{
    QList<QByteArray> bodies;
    for (const QList<QVariant> &arguments : delivered)
        bodies.append(arguments.at(0).toByteArray());
    return bodies;
}

} // namespace

class AmqpClientTest : public BrokerFixture
{};

// The list of sent bodies doubles as the expected result: 3 waiting, 4 special and 200 numbered
// messages make 207.
TEST_F(AmqpClientTest, DeliversEveryMessageInOrderAsBytesOnTheUiThread)
{
    const QString queue = makeQueue();
    QList<QByteArray> sent;
    // Waiting in the queue before the consumer starts, then published while it runs.
    for (int i = 0; i < 3; ++i) {
        sent.append(QByteArray("waiting-") + QByteArray::number(i));
        admin->publish(queue, sent.last());
    }
    bool allOnUiThread = true;
    AmqpClient client(clientSettings(queue), quickTimings());
    AmqpClientSignals events(client);
    QObject::connect(&client, &AmqpClient::delivered, &client, [&allOnUiThread] {
        allOnUiThread =
            allOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));

    // The explicit length is needed because the first byte is a NUL. Four escaped bytes and nine
    // characters make 13; the 14th is the literal's own closing NUL, which travels as part of the
    // body.
    sent.append(QByteArray("\x00\xff\xfe\x01 not text", 14));
    sent.append(QByteArray(300 * 1024, 'x')); // larger than one frame
    sent.append(QStringLiteral("Заказ №7").toUtf8());
    // An empty body has to arrive as a delivery of its own, or the lists differ in length.
    sent.append(QByteArray());
    for (int i = 0; i < 200; ++i)
        sent.append(QByteArray("message-") + QByteArray::number(i));
    // Starts at 3 because the first three entries were published before the consumer started.
    for (qsizetype i = 3; i < sent.size(); ++i)
        admin->publish(queue, sent.at(i));

    // With >= a surplus delivery ends the wait too and then fails the comparison of the lists,
    // rather than running into the timeout.
    ASSERT_TRUE(waitFor([&] { return events.delivered.size() >= sent.size(); }, 10s));
    EXPECT_EQ(bodiesOf(events.delivered), sent);
    EXPECT_TRUE(allOnUiThread);
    EXPECT_EQ(events.connected.size(), 1);
    EXPECT_TRUE(events.streamEnded.isEmpty());
    EXPECT_TRUE(events.streamError.isEmpty());
    EXPECT_TRUE(events.connectionError.isEmpty());
}

// In AMQP a missing queue closes the channel and not the connection, so the client has to go on
// with a new channel on the link it already has.
TEST_F(AmqpClientTest, MissingQueueIsNotFoundAndTheSameConnectionDeclaresItOnceItExists)
{
    // Only the name is made here; the queue itself is declared further down, after the first
    // failure.
    const QString queue = makeQueue(false);
    AmqpClient client(clientSettings(queue), quickTimings());
    AmqpClientSignals events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return !events.connected.isEmpty(); }));

    const QFuture<void> missing = client.declareQueue();
    ASSERT_TRUE(settles(missing));
    const std::optional<AmqpException> failure = failureOf(missing);
    ASSERT_TRUE(failure);
    // The kind tells a channel error, after which the client stays usable, from a connection error
    // that ends the link.
    EXPECT_EQ(failure->kind(), AmqpException::Kind::Channel);
    EXPECT_EQ(failure->replyCode(), AmqpException::NotFound);
    EXPECT_TRUE(failure->isQueueNotFound());
    EXPECT_TRUE(QString::fromUtf8(failure->what()).contains(QStringLiteral("NOT_FOUND")));

    admin->declareQueue(queue);
    const QFuture<void> declare = client.declareQueue();
    // Sent without waiting for the declare, so both requests are outstanding together and both
    // have to succeed.
    const QFuture<void> consume = client.consume();
    ASSERT_TRUE(settles(declare));
    EXPECT_FALSE(failureOf(declare));
    ASSERT_TRUE(settles(consume));
    EXPECT_FALSE(failureOf(consume));
    admin->publish(queue, "after the queue appeared");
    ASSERT_TRUE(waitFor([&] { return events.delivered.size() == 1; }));
    EXPECT_EQ(bodiesOf(events.delivered).first(), QByteArray("after the queue appeared"));
    EXPECT_TRUE(events.connectionError.isEmpty());
    EXPECT_TRUE(events.streamError.isEmpty());
}

TEST_F(AmqpClientTest, FreshClientConsumesAfterOneFoundNoQueue)
{
    const QString queue = makeQueue(false);
    {
        // The scope destroys the first client before the queue is declared, so the second one
        // starts without anything left over from it.
        AmqpClient first(clientSettings(queue), quickTimings());
        first.open();
        const QFuture<void> declare = first.declareQueue();
        ASSERT_TRUE(settles(declare));
        const std::optional<AmqpException> failure = failureOf(declare);
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->isQueueNotFound());
        first.close();
    }
    admin->declareQueue(queue);

    AmqpClient second(clientSettings(queue), quickTimings());
    AmqpClientSignals events(second);
    ASSERT_NO_FATAL_FAILURE(startConsuming(second, events));
    admin->publish(queue, "hello");
    ASSERT_TRUE(waitFor([&] { return events.delivered.size() == 1; }));
    EXPECT_EQ(bodiesOf(events.delivered).first(), QByteArray("hello"));
}

struct RefusalCase
{
    const char *name;
    // True spoils the password and keeps the virtual host; false keeps the password and names a
    // virtual host that does not exist.
    bool wrongPassword;
    int replyCode;
};

void PrintTo(const RefusalCase &refusal, std::ostream *out)
{
    *out << refusal.name;
}

class AmqpClientRefusalTest : public BrokerFixture,
                              public ::testing::WithParamInterface<RefusalCase>
{};

// A refusal by the broker is final, unlike an unreachable peer: one error carrying the broker's
// code, no retry, and the same code for the waiting request.
TEST_P(AmqpClientRefusalTest, RefusedLoginIsReportedOnceWithTheBrokersCode)
{
    AmqpConnectionSettings settings = clientSettings(makeQueue());
    if (GetParam().wrongPassword)
        settings.password = QStringLiteral("wrong-") + settings.password;
    else
        settings.virtualHost = QStringLiteral("no-such-vhost");
    AmqpTimings timings = quickTimings();
    timings.attemptDelay = 3s; // a retry would show in the time taken
    AmqpClient client(settings, timings);
    AmqpClientSignals events(client);
    QElapsedTimer clock;
    clock.start();

    client.open();
    const QFuture<void> declare = client.declareQueue();

    ASSERT_TRUE(waitFor([&] { return !events.connectionError.isEmpty(); }));
    // Below the 3 s pause set above, so a second attempt cannot have taken place before the error.
    EXPECT_LT(clock.elapsed(), 3000);
    const auto error = events.connectionError.at(0).at(0).value<AmqpException>();
    EXPECT_EQ(error.kind(), AmqpException::Kind::Connection);
    EXPECT_EQ(error.replyCode(), GetParam().replyCode);
    // The error text may end up in logs, so neither the password sent nor the fixture's own may
    // appear in it.
    EXPECT_FALSE(QString::fromUtf8(error.what()).contains(settings.password));
    EXPECT_FALSE(QString::fromUtf8(error.what()).contains(brokerSettings.password));
    ASSERT_TRUE(settles(declare));
    const std::optional<AmqpException> failure = failureOf(declare);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->replyCode(), GetParam().replyCode);
    // Gives a second report time to arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(events.connectionError.size(), 1);
    EXPECT_TRUE(events.connected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, AmqpClientRefusalTest,
    ::testing::Values(RefusalCase{"wrongPassword", true, AmqpException::AccessRefused},
                      RefusalCase{"wrongVirtualHost", false, AmqpException::NotAllowed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AmqpClientTest, DeletedQueueEndsTheStreamAndKeepsTheConnection)
{
    const QString queue = makeQueue();
    AmqpClient client(clientSettings(queue), quickTimings());
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));

    admin->deleteQueue(queue);

    // The loss of the queue counts as an end of the stream, not as an error, so both error spies
    // stay empty below.
    ASSERT_TRUE(waitFor([&] { return events.streamEnded.size() == 1; }));
    // The connection still answers: the queue is reported missing.
    const QFuture<void> declare = client.declareQueue();
    ASSERT_TRUE(settles(declare));
    const std::optional<AmqpException> failure = failureOf(declare);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isQueueNotFound());
    EXPECT_TRUE(events.streamError.isEmpty());
    EXPECT_TRUE(events.connectionError.isEmpty());
}

TEST_F(AmqpClientTest, CloseWhileConsumingLeavesTheBrokerAndEmitsNothingMore)
{
    const QString queue = makeQueue();
    AmqpClient client(clientSettings(queue), quickTimings());
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));
    // Shows that the broker does count this consumer, which gives the later wait for 0 its
    // meaning.
    ASSERT_EQ(admin->consumerCount(queue), 1);
    // Starting up has already produced signals, so the test compares with this snapshot and not
    // with zero.
    const qsizetype before = events.total();

    client.close();
    // Published to a queue that still exists; a client that went on passing messages would emit
    // this one.
    admin->publish(queue, "after close");

    // The broker notices the departure in its own time, so the count is polled.
    ASSERT_TRUE(waitFor([&] { return admin->consumerCount(queue) == 0; }));
    QTest::qWait(200);
    EXPECT_EQ(events.total(), before);
    const QFuture<void> late = client.declareQueue();
    ASSERT_TRUE(settles(late));
    EXPECT_EQ(failureOf(late)->kind(), AmqpException::Kind::Closed);
}

TEST_F(AmqpClientTest, AQuietLinkSleepsYetARequestAndACloseWakeItAtOnce)
{
    const QString queue = makeQueue();
    AmqpTimings timings = quickTimings();
    // Far longer than any wait below: only a wake-up gets the worker to them in time.
    timings.idleWait = 30s;
    // Zero turns heartbeats off, so no periodic traffic can wake the worker in place of the
    // request.
    timings.heartbeat = 0s;
    AmqpClient client(clientSettings(queue), timings);
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));
    // Gives the worker time to settle into its idle wait before the request is made.
    QTest::qWait(100);

    const QFuture<void> declare = client.declareQueue();
    // The 3 s limit is a tenth of the idle wait, so a worker that slept on would miss it.
    ASSERT_TRUE(settles(declare, 3s));
    EXPECT_FALSE(failureOf(declare));
    admin->publish(queue, "while quiet");
    ASSERT_TRUE(waitFor([&] { return events.delivered.size() == 1; }, 3s));

    client.close();
    ASSERT_TRUE(waitFor([&] { return admin->consumerCount(queue) == 0; }, 3s));
}

TEST_F(AmqpClientTest, ClientMayBeDestroyedFromItsOwnDeliveryHandler)
{
    const QString queue = makeQueue();
    // Fifty messages wait in the queue, so more deliveries may already be under way when the first
    // handler destroys the client; none of them may reach it.
    for (int i = 0; i < 50; ++i)
        admin->publish(queue, QByteArray::number(i));
    auto client = std::make_unique<AmqpClient>(clientSettings(queue), quickTimings());
    int handled = 0;
    QObject::connect(client.get(), &AmqpClient::delivered, client.get(), [&] {
        ++handled;
        client.reset();
    });
    client->open();
    const QFuture<void> consume = client->consume();

    ASSERT_TRUE(waitFor([&] { return handled == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(handled, 1);
    // Only completion is required: the future must not stay pending, whether the request succeeded
    // or failed.
    ASSERT_TRUE(settles(consume));
    ASSERT_TRUE(waitFor([&] { return admin->consumerCount(queue) == 0; }));
}

TEST_F(AmqpClientTest, DestroyAtAnyPointOfConnectingIsPromptAndSafe)
{
    // One queue serves all nine passes, so the final check covers consumers left behind by any of
    // them.
    const QString queue = makeQueue();
    // From before the TCP connect to after the login, whatever the worker is doing then.
    for (const int delayMs : {0, 1, 2, 3, 5, 8, 12, 20, 50}) {
        // Uses the default timings, so promptness has to come from the destructor and not from
        // shortened waits.
        auto client = std::make_unique<AmqpClient>(clientSettings(queue));
        client->open();
        const QFuture<void> consume = client->consume();
        QTest::qWait(delayMs);
        QElapsedTimer clock;
        clock.start();

        client.reset();

        EXPECT_LT(clock.elapsed(), 1000) << "after " << delayMs << " ms";
        ASSERT_TRUE(settles(consume)) << "after " << delayMs << " ms";
    }
    // A pass may have been cut off after its consumer was registered; the broker must have dropped
    // those as well.
    ASSERT_TRUE(waitFor([&] { return admin->consumerCount(queue) == 0; }));
}
