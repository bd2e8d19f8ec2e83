#include <gtest/gtest.h>

#include "amqp_test_helpers.h"
#include "app/services/amqp_client.h"
#include "support/broker_fixture.h"
#include "support/broker_process.h"

// Stops or freezes the shared broker: runs alone (see tests/CMakeLists.txt).
class AmqpClientOutageTest : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        process = BrokerProcess::fromEnvironment();
        GS_REQUIRE_ENVIRONMENT(process.has_value(), "the broker script (GS_BROKER_SCRIPT)");
    }

    void TearDown() override
    {
        // Whatever happened, the next test finds a running broker.
        if (m_frozen) {
            EXPECT_TRUE(thawBroker());
        }
        if (m_stopped) {
            EXPECT_TRUE(startBroker());
        }
        BrokerFixture::TearDown();
    }

    bool stopBroker()
    {
        m_stopped = true;
        return process->run(QStringLiteral("stop"));
    }
    bool startBroker()
    {
        m_stopped = !process->run(QStringLiteral("start"));
        return !m_stopped;
    }
    bool freezeBroker()
    {
        m_frozen = true;
        return process->freeze();
    }
    bool thawBroker()
    {
        m_frozen = !process->thaw();
        return !m_frozen;
    }

    // A new client on the running broker consumes `queue` again.
    void expectFreshClientConsumes(const QString &queue)
    {
        AmqpClient client(clientSettings(queue), quickTimings());
        AmqpClientSignals events(client);
        ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));
        admin->publish(queue, "back again");
        ASSERT_TRUE(waitFor([&] { return events.delivered.size() == 1; }));
        EXPECT_EQ(events.delivered.at(0).at(0).toByteArray(), QByteArray("back again"));
    }

    std::optional<BrokerProcess> process;

private:
    bool m_stopped = false;
    bool m_frozen = false;
};

TEST_F(AmqpClientOutageTest, BrokerShutdownIsReportedAtOnceAndAFreshClientConsumesAfterRestart)
{
    const QString queue = makeQueue();
    AmqpClient client(clientSettings(queue), quickTimings());
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));

    ASSERT_TRUE(stopBroker());

    // The broker closes its connections as it begins to shut down, before the stop completes.
    ASSERT_EQ(events.connectionError.size(), 1);
    const auto error = events.connectionError.at(0).at(0).value<AmqpException>();
    EXPECT_EQ(error.kind(), AmqpException::Kind::Connection);
    EXPECT_EQ(error.replyCode(), AmqpException::ConnectionForced);
    EXPECT_TRUE(events.streamEnded.isEmpty());

    ASSERT_TRUE(startBroker());
    // The restarted broker begins from empty data, as a re-provisioned one would.
    admin->declareQueue(queue);
    expectFreshClientConsumes(queue);
}

TEST_F(AmqpClientOutageTest, BrokerThatStopsAnsweringIsDetectedByMissedHeartbeats)
{
    const QString queue = makeQueue();
    AmqpTimings timings = quickTimings();
    timings.heartbeat = 1s;
    AmqpClient client(clientSettings(queue), timings);
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));

    ASSERT_TRUE(freezeBroker());
    // Two missed heartbeat periods; a few more allowed for a busy machine.
    const bool reported = waitFor([&] { return !events.connectionError.isEmpty(); }, 6s);
    ASSERT_TRUE(thawBroker());

    ASSERT_TRUE(reported);
    const auto error = events.connectionError.at(0).at(0).value<AmqpException>();
    EXPECT_EQ(error.kind(), AmqpException::Kind::Connection);
    EXPECT_EQ(error.replyCode(), 0);
    expectFreshClientConsumes(queue);
}
