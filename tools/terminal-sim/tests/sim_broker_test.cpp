/*
 * Drives the simulator's HTTP side and its publisher against a real broker, then reads the
 * messages back through the admin connection. SetUp points the simulator at the fixture's broker
 * and logs in. Each test must connect a screen first, because that call declares the queue the
 * later steps publish to and read from. Messages are parsed with the application's own classes, so
 * a mismatch in the envelope format fails here too.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "app/models/connect/connect_response.h"
#include "app/models/rabbit/rabbit_message.h"
#include "app/models/tasks/task_data.h"
#include "sim_http_fixture.h"
#include "sim_player.h"
#include "sim_pos.h"
#include "support/broker_fixture.h"
#include "support/json/json_parser.h"

namespace {

using Json = nlohmann::ordered_json;

// The simulator against the real broker: the screen's queue appears on connect, and what the
// POS plugin and the ping echo put into it reads back with the screen's own envelope reader,
// addressed to that screen.
class SimBrokerTest : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the broker settings are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        SimPublisher::Settings broker;
        broker.port = brokerSettings.port;
        broker.user = brokerSettings.user;
        broker.password = brokerSettings.password;
        broker.vhost = brokerSettings.virtualHost;
        sim = std::make_unique<SimHttpFixture>(broker);
        // send() attaches the access token by default, so the login has to succeed before a test
        // can connect.
        ASSERT_EQ(sim->login().status, 200);
    }

    void TearDown() override
    {
        // The queue lives on the broker and is deleted explicitly. sim is null when SetUp returned
        // early, and there is no queue to delete unless a screen connected.
        if (sim && sim->link.hasScreen()) {
            // A failed delete is swallowed so that the simulator is still destroyed and the base
            // TearDown still runs.
            try {
                admin->deleteQueue(sim->link.queue());
            } catch (const std::exception &) {
            }
        }
        sim.reset();
        BrokerFixture::TearDown();
    }

    SimHttpFixture::Reply connectScreen()
    {
        return sim->send("PUT",
                         "/api/v1/terminals/" + screen + "/components/guest-screen-app/connect",
                         R"({"attributes": []})");
    }

    RabbitMessage nextMessage()
    {
        std::optional<QByteArray> body;
        // The lambda stores each poll's result in body, so the check below covers a wait that ran
        // out as well.
        waitFor([&] { return (body = admin->get(sim->link.queue())).has_value(); });
        if (!body)
            throw std::runtime_error("no message in the screen's queue");
        return RabbitMessage::fromJson(
            JsonParser::parse(std::string_view(body->constData(), size_t(body->size()))));
    }

    // The test framework builds a new fixture object for each test, so each gets its own screen id
    // and with it its own queue name.
    QString screen = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<SimHttpFixture> sim;
};

} // namespace

TEST_F(SimBrokerTest, ConnectDeclaresTheScreensQueueAndHandsOutTheBroker)
{
    const auto reply = connectScreen();
    ASSERT_EQ(reply.status, 200);
    const ConnectResponse answer = ConnectResponse::fromJson(reply.json);
    EXPECT_EQ(answer.rabbitMqConfig().port(), QString::number(brokerSettings.port));
    EXPECT_EQ(answer.rabbitMqConfig().vhost(), brokerSettings.virtualHost);
    // 240 is the session time-out SimHttpFixture puts into its TerminalConfigData.
    EXPECT_EQ(answer.config().data()->sessionTimeoutMinutes(), 240);
    EXPECT_EQ(sim->link.queue(), screen + "-guest-screen-app");
    // The count throws for a missing queue, as the last test relies on, so 0 means declared but
    // not yet consumed.
    EXPECT_EQ(admin->consumerCount(sim->link.queue()), 0) << "the queue exists";
}

TEST_F(SimBrokerTest, PosContextsReachTheQueueAddressedAndInOrder)
{
    ASSERT_EQ(connectScreen().status, 200);
    SimPos pos(SimHttpFixture::kPluginTerminal);
    SimPlayer player({pos, sim->link, sim->faults, sim->server.get(), [](const QString &) {}});
    ASSERT_TRUE(player.execute({{"do", "open"}, {"number", "7"}}));
    ASSERT_TRUE(player.execute({{"do", "add"}, {"name", "Чай"}, {"price", "100"}}));

    // Each of the two commands publishes one context, so the open arrives first and the context
    // with the added item second.
    const RabbitMessage first = nextMessage();
    const RabbitMessage second = nextMessage();
    ASSERT_TRUE(first.isGsUpdateContext());
    ASSERT_TRUE(second.isGsUpdateContext());
    const auto &data = std::get<CreateTaskData>(second.data());
    // Two terminal ids are in play: the envelope is addressed to the screen, while the context
    // inside names the plugin's terminal.
    EXPECT_EQ(data.terminalId(), screen);
    EXPECT_EQ(data.componentKey(), QStringLiteral("guest-screen-app"));
    EXPECT_EQ(data.payload().terminalId(), SimHttpFixture::kPluginTerminal);
    EXPECT_EQ(data.payload().order()->orderItems().size(), 1);
    ASSERT_TRUE(data.createdAt() && std::get<CreateTaskData>(first.data()).createdAt());
    // The comparison is strict, so two contexts stamped with the same time would fail.
    EXPECT_LT(*std::get<CreateTaskData>(first.data()).createdAt(), *data.createdAt());
}

TEST_F(SimBrokerTest, PingTaskComesBackAsAnEchoInTheScreensQueue)
{
    ASSERT_EQ(connectScreen().status, 200);
    const auto created =
        sim->send("POST", "/api/v1/terminals/" + screen + "/components/guest-screen-app/tasks",
                  QByteArray::fromStdString(TaskData::guestScreenPing().toJson().dump()));
    ASSERT_EQ(created.status, 200);
    const QString taskId = QString::fromStdString(created.json["id"].get<std::string>());
    const RabbitMessage echo = nextMessage();
    ASSERT_TRUE(echo.isGuestScreenPing());
    // The echo carries the id of the task created over HTTP, which ties the two together.
    EXPECT_EQ(std::get<CreateTaskData>(echo.data()).id(), taskId);
    EXPECT_EQ(std::get<CreateTaskData>(echo.data()).terminalId(), screen);
}

TEST_F(SimBrokerTest, UpdateConfigAndDeleteQueueCommands)
{
    ASSERT_EQ(connectScreen().status, 200);
    SimPos pos(SimHttpFixture::kPluginTerminal);
    SimPlayer player({pos, sim->link, sim->faults, sim->server.get(), [](const QString &) {}});
    ASSERT_TRUE(
        player.execute({{"do", "update_config"}, {"data", {{"session_timeout_minutes", 20}}}}));
    const RabbitMessage update = nextMessage();
    ASSERT_TRUE(update.isConfigUpdate());
    EXPECT_EQ(std::get<UpdateConfigData>(update.data()).key(), QStringLiteral("guest-screen-app"));
    EXPECT_EQ(std::get<UpdateConfigData>(update.data()).data().sessionTimeoutMinutes(), 20);
    // A later connect hands out the new configuration too.
    EXPECT_EQ(
        ConnectResponse::fromJson(connectScreen().json).config().data()->sessionTimeoutMinutes(),
        20);

    ASSERT_TRUE(player.execute({{"do", "delete_queue"}}));
    // The link still knows the queue name after the deletion, so the broker can be asked for it
    // and refuses.
    EXPECT_THROW(admin->consumerCount(sim->link.queue()), std::runtime_error);
    // Contexts published meanwhile are lost, not queued: the screen must reconnect.
    EXPECT_TRUE(player.execute({{"do", "open"}, {"number", "8"}}));
}
