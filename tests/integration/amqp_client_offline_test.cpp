/*
 * Points the client at loopback peers that never speak AMQP and checks how connecting fails or is
 * cut short. Each test builds a StubBroker, hands its port to the client through stubSettings, and
 * watches the client's signals, its pending futures and the peer's connection count. The stub
 * accepts connections from the test thread's event loop, so its count moves only while a wait lets
 * that loop run.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "amqp_test_helpers.h"
#include "app/services/amqp_client.h"

namespace {

// A loopback peer where no broker answers: it drops every connection at once, keeps them open
// without a word, or refuses them because nothing listens.
class StubBroker
{
public:
    enum class Behaviour { Drop, Silent, Refuse };

    // Port 0 lets the system pick a free port, so tests do not compete for a fixed one.
    explicit StubBroker(Behaviour behaviour)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        // Read before the close below, because serverPort() returns 0 once the server no longer
        // listens.
        m_port = m_server.serverPort();
        if (behaviour == Behaviour::Refuse) {
            m_server.close();
            return;
        }
        // The handler captures this, which holds because m_server is a member and its connections
        // end with it.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, behaviour] {
            // One signal can stand for several pending connections, so the loop drains them all to
            // keep the count right.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                // Silent sockets are left alone: they belong to the server and stay open until the
                // stub is destroyed.
                if (behaviour == Behaviour::Drop)
                    socket->abort();
            }
        });
    }

    quint16 port() const { return m_port; }

    int connections = 0;

private:
    QTcpServer m_server;
    quint16 m_port = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StubBroker.
void PrintTo(StubBroker::Behaviour behaviour, std::ostream *out)
{
    switch (behaviour) {
    case StubBroker::Behaviour::Drop:
        *out << "drop";
        break;
    case StubBroker::Behaviour::Silent:
        *out << "silent";
        break;
    case StubBroker::Behaviour::Refuse:
        *out << "refuse";
        break;
    }
}

// No stub reads a byte, so the login and queue values are arbitrary; only the port decides which
// peer is met.
AmqpConnectionSettings stubSettings(quint16 port)
{
    AmqpConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.virtualHost = QStringLiteral("guest-screen");
    settings.user = QStringLiteral("guest-screen");
    settings.password = QStringLiteral("secret");
    settings.queue = QStringLiteral("queue");
    settings.connectionName = QStringLiteral("Ab3dEf7h_guest-screen-app");
    return settings;
}

} // namespace

struct UnreachableCase
{
    const char *name;
    StubBroker::Behaviour behaviour;
    // Counts connections the peer accepted, not attempts: a refused client tries as well but
    // leaves this at 0.
    int expectedConnections;
};

void PrintTo(const UnreachableCase &unreachable, std::ostream *out)
{
    *out << unreachable.name;
}

class AmqpClientUnreachableTest : public RegistryTest,
                                  public ::testing::WithParamInterface<UnreachableCase>
{};

TEST_P(AmqpClientUnreachableTest, FailsAfterEveryAttemptAndFailsWaitingRequests)
{
    StubBroker broker(GetParam().behaviour);
    AmqpTimings timings = quickTimings();
    // Long enough to measure: five attempts have four pauses between them, hence the lower bound
    // of 4 * 100 ms below.
    timings.attemptDelay = 100ms;
    AmqpClient client(stubSettings(broker.port()), timings);
    AmqpClientSignals events(client);
    QElapsedTimer clock;
    clock.start();

    client.open();
    // Requested while no connection exists, so the client has to hold it and fail it when the
    // attempts run out.
    const QFuture<void> declare = client.declareQueue();

    ASSERT_TRUE(waitFor([&] { return events.connectionError.size() == 1; }));
    EXPECT_GE(clock.elapsed(), 4 * 100);
    EXPECT_EQ(broker.connections, GetParam().expectedConnections);
    const auto error = events.connectionError.at(0).at(0).value<AmqpException>();
    EXPECT_EQ(error.kind(), AmqpException::Kind::ConnectionFailed);
    // No broker answered, so there is no AMQP reply code to pass on.
    EXPECT_EQ(error.replyCode(), 0);
    EXPECT_FALSE(error.text().isEmpty());
    ASSERT_TRUE(settles(declare));
    const std::optional<AmqpException> failure = failureOf(declare);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AmqpException::Kind::ConnectionFailed);
    EXPECT_TRUE(events.connected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Peers, AmqpClientUnreachableTest,
    ::testing::Values(UnreachableCase{"dropped", StubBroker::Behaviour::Drop, 5},
                      UnreachableCase{"refused", StubBroker::Behaviour::Refuse, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// While connecting the worker is either blocked reading the silent peer's handshake or pausing
// between attempts; with the product's timings both last seconds.
class AmqpClientConnectingTest : public RegistryTest,
                                 public ::testing::WithParamInterface<StubBroker::Behaviour>
{};

TEST_P(AmqpClientConnectingTest, CloseIsPromptAndNothingIsEmittedAfterwards)
{
    StubBroker broker(GetParam());
    // Without quick timings a prompt close cannot be mistaken for a short timeout that ran out by
    // itself.
    AmqpClient client(stubSettings(broker.port()));
    AmqpClientSignals events(client);
    client.open();
    // Once the peer has counted a connection, the worker is past the TCP connect and in the state
    // the parameter stands for.
    ASSERT_TRUE(waitFor([&] { return broker.connections >= 1; }));
    const QFuture<void> declare = client.declareQueue();

    client.close();

    ASSERT_TRUE(settles(declare, 1s));
    const std::optional<AmqpException> failure = failureOf(declare);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AmqpException::Kind::Closed);
    // Leaves time for a late signal or another attempt to show up before the counts are checked.
    QTest::qWait(300);
    EXPECT_EQ(events.total(), 0);
    EXPECT_EQ(broker.connections, 1);
    // A request made after close gets the same kind of failure instead of waiting for a
    // connection.
    EXPECT_EQ(failureOf(client.consume())->kind(), AmqpException::Kind::Closed);
}

TEST_P(AmqpClientConnectingTest, DestroyIsPromptAndWaitingRequestsFail)
{
    StubBroker broker(GetParam());
    auto client = std::make_unique<AmqpClient>(stubSettings(broker.port()));
    client->open();
    ASSERT_TRUE(waitFor([&] { return broker.connections >= 1; }));
    const QFuture<void> declare = client->declareQueue();
    QElapsedTimer clock;
    clock.start();

    // The clock measures the destructor itself; the future outlives the client and must still be
    // settled by it.
    client.reset();

    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_TRUE(settles(declare, 1s));
    const std::optional<AmqpException> failure = failureOf(declare);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AmqpException::Kind::Closed);
}

INSTANTIATE_TEST_SUITE_P(Peers, AmqpClientConnectingTest,
                         ::testing::Values(StubBroker::Behaviour::Silent,
                                           StubBroker::Behaviour::Drop),
                         [](const auto &info) {
                             return info.param == StubBroker::Behaviour::Silent
                                        ? std::string("silentPeer")
                                        : std::string("pauseBetweenAttempts");
                         });

class AmqpClientOfflineTest : public RegistryTest
{};

TEST_F(AmqpClientOfflineTest, ClientMayBeDestroyedFromItsOwnErrorHandler)
{
    StubBroker broker(StubBroker::Behaviour::Refuse);
    AmqpTimings timings = quickTimings();
    // With a single attempt the first refusal is already final, so the error signal comes without
    // a pause.
    timings.connectionAttempts = 1;
    auto client = std::make_unique<AmqpClient>(stubSettings(broker.port()), timings);
    int handled = 0;
    // The handler deletes the sender in the middle of its own emission, so neither the handler nor
    // the client may touch the object after the reset.
    QObject::connect(client.get(), &AmqpClient::connectionError, client.get(), [&] {
        ++handled;
        client.reset();
    });

    client->open();

    ASSERT_TRUE(waitFor([&] { return handled == 1; }));
    // A second emission after the destruction would raise the count during this wait.
    QTest::qWait(100);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(client);
}
