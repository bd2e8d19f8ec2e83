#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/broker_process.h"
#include "terminal_link_fixture.h"

// Stops the shared broker: runs alone (see tests/CMakeLists.txt).
class TerminalLinkOutageTest : public TerminalLinkTest
{
protected:
    void SetUp() override
    {
        TerminalLinkTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        process = BrokerProcess::fromEnvironment();
        GS_REQUIRE_ENVIRONMENT(process.has_value(), "the broker script (GS_BROKER_SCRIPT)");
    }

    void TearDown() override
    {
        // Whatever happened, the next test finds a running broker.
        if (m_stopped) {
            EXPECT_TRUE(process->run(QStringLiteral("start")));
        }
        TerminalLinkTest::TearDown();
    }

    bool stopBroker()
    {
        m_stopped = process->run(QStringLiteral("stop"));
        return m_stopped;
    }
    bool startBroker()
    {
        m_stopped = !process->run(QStringLiteral("start"));
        return !m_stopped;
    }

    std::optional<BrokerProcess> process;

private:
    bool m_stopped = false;
};

TEST_F(TerminalLinkOutageTest, BrokerRestartIsSurvivedAndTheLatestContextApplied)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    ASSERT_TRUE(stopBroker());
    // The loss is noticed and reconnects keep failing against the stopped broker.
    ASSERT_TRUE(waitFor([&] { return !service<ServiceRabbit>().isConsuming(); }));
    ASSERT_TRUE(waitFor([&] { return link().reconnectRetryAttempt() >= 2; }, 20s));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[rabbit_disconnect]")));
    EXPECT_TRUE(logged(QStringLiteral("reconnect connect/rabbit не удался")));

    ASSERT_TRUE(startBroker());
    ASSERT_TRUE(waitFor([&] { return service<ServiceRabbit>().isConsuming(); }, 20s));
    ASSERT_TRUE(waitFor([&] { return !link().isReconnectInFlight(); }));
    EXPECT_EQ(link().reconnectRetryAttempt(), 0);

    for (const char *screen : {"menu", "order"}) {
        const QDateTime created = clock->now();
        nlohmann::ordered_json data = {
            {"id", "task-1"},
            {"terminal_id", service<ServiceTerminals>().terminalId().toStdString()},
            {"component_key", "guest-screen-app"},
            {"method", "gs_update_context"},
            {"payload", {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", screen}}},
            {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
        admin->publish(
            queue, QByteArray::fromStdString(
                       nlohmann::ordered_json{{"method", "create_task"}, {"data", data}}.dump()));
        clock->advance(1s);
    }
    ASSERT_TRUE(waitFor([&] {
        const auto &context = service<ServiceAppContext>().payload();
        return context && context->currentIikoScreen() == QStringLiteral("order");
    }));
}
