/*
 * Feeds raw message bodies into ServiceRabbit::onMessage, with no broker, and checks which are
 * applied, which are dropped and how each is counted. A message is built as JSON, addressed to
 * this screen and delivered; its effects are then read from the terminal and context services, the
 * change event and the health summary in the log. The clock is manual, so creation times can be
 * compared exactly and a test decides what counts as late or early.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/models/events/event_app_context_changed.h"
#include "app/models/payload/root_payload.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/context_envelope.h"
#include "support/fixtures.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/link_services.h"
#include "support/manual_clock.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {
// Has to match the terminal id in root_payload.json: a context carrying it is applied, while one
// for plugin-other is dropped.
const QString kPluginTerminal = QStringLiteral("plugin-7f3a");
} // namespace

class ServiceRabbitDispatchTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registerLinkServices(*registry);
        // Time stands still until a test advances it, so now() gives the same value when a message
        // is built and when its effects are compared.
        clock = &ManualClock::install();
        runToEnd(service<ServiceTerminals>().init());
        service<ServicePayloads>().setData(RootPayload::fromJson(fixtureJson("root_payload.json")));
        // The callback holds its own share of the counter, and the subscription is kept in a
        // member because it has to outlive SetUp.
        subscription.emplace(service<ToolsEventBus>().subscribe<EventAppContextChanged>(
            [count = contextChanges](const EventAppContextChanged &) { ++*count; }));
    }

    QString screenId() const { return service<ServiceTerminals>().terminalId(); }

    // Two ids are involved: screen addresses the envelope, and contextTerminal sits inside the
    // payload. An empty screen stands for this screen's own id, so the defaults give a message
    // that is accepted.
    Json contextMessage(std::optional<QDateTime> createdAt,
                        const QString &contextTerminal = kPluginTerminal,
                        const QString &screen = {}) const
    {
        return contextEnvelope(screen.isEmpty() ? screenId() : screen, createdAt,
                               {{"terminalId", contextTerminal.toStdString()},
                                {"orderOpened", false},
                                {"roundingRule", "None"}});
    }

    void deliver(const Json &message)
    {
        service<ServiceRabbit>().onMessage(QByteArray::fromStdString(message.dump()));
    }

    // The per-reason ignore counts of the health summary, e.g. "старое_сообщение:1".
    QString ignoredCounts()
    {
        // The summary is written to the log first and then searched from the newest line back, so
        // an earlier summary cannot be picked up. The text between the brackets is returned:
        // "игнорыПоПричинам[старое_сообщение:1]" gives "старое_сообщение:1". A summary without
        // drops gives "-", and no summary line gives an empty string.
        service<ServiceConnectionHealth>().logWindowSummary();
        const QStringList lines = loggedMessages();
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const qsizetype start = lines[i].indexOf(QStringLiteral("игнорыПоПричинам["));
            if (start >= 0) {
                const qsizetype from = start + QStringLiteral("игнорыПоПричинам[").size();
                return lines[i].mid(from, lines[i].indexOf(QLatin1Char(']'), from) - from);
            }
        }
        return {};
    }

    QDateTime now() const { return clock->now(); }

    ManualClock *clock = nullptr;
    // How often the display was told to rebuild.
    std::shared_ptr<int> contextChanges = std::make_shared<int>(0);
    std::optional<EventBusSubscription> subscription;
};

TEST_F(ServiceRabbitDispatchTest, AppliedContextIsStoredAndProvesTheSubscription)
{
    deliver(contextMessage(now()));
    ASSERT_TRUE(service<ServiceAppContext>().payload());
    EXPECT_EQ(service<ServiceAppContext>().payload()->terminalId(), kPluginTerminal);
    EXPECT_EQ(service<ServiceTerminals>().subscribedAt(), now());
    EXPECT_EQ(service<ServiceRabbit>().prevCreatedAt(), now());
    EXPECT_TRUE(logged(QStringLiteral("Применяем app context createdAt[")));
}

TEST_F(ServiceRabbitDispatchTest, ContextWithNumbersBeyondADoubleIsApplied)
{
    // A .NET decimal as the POS writes it, in a real field, an integer field and a decimal one.
    Json message = contextMessage(now());
    // The "@" strings are placeholders, since a number stored in the Json object would be rounded
    // to a double before it was ever sent.
    message["data"]["payload"]["order"] = {
        {"loyalty", {{"orderPointsSpent", "@"}, {"clientPointsTotal", "@"}}},
        {"discountAmount", "@"}};
    std::string body = message.dump();
    // The three characters replaced include the quotes, which turns the string into a bare number.
    // The loop ends because the replacement contains no "@".
    for (size_t at = body.find(R"("@")"); at != std::string::npos; at = body.find(R"("@")"))
        body.replace(at, 3, "33.333333333333333333333333333");
    service<ServiceRabbit>().onMessage(QByteArray::fromStdString(body));

    EXPECT_FALSE(logged(QStringLiteral("Failed decode payload")));
    ASSERT_EQ(*contextChanges, 1);
    const std::optional<Order> &order = service<ServiceAppContext>().payload()->order();
    ASSERT_TRUE(order);
    // One literal, three results: the real field takes the nearest double, the integer field drops
    // the fraction to 33, and the decimal field keeps every digit.
    EXPECT_DOUBLE_EQ(order->loyalty().orderPointsSpent(), 33.333333333333336);
    EXPECT_EQ(order->loyalty().clientPointsTotal(), 33);
    EXPECT_EQ(order->discountAmount(), Decimal::parse("33.333333333333333333333333333"));
}

// Nine messages are dropped in all, matching the 4 + 2 + 1 + 1 + 1 of the summary. The first four
// fail on the envelope's address: another screen, another component key, no component key, and
// screen-9.
TEST_F(ServiceRabbitDispatchTest, EveryDropIsCountedByItsReasonAndChangesNothing)
{
    deliver(contextMessage(now(), kPluginTerminal, QStringLiteral("another-screen")));
    Json otherKey = contextMessage(now());
    otherKey["data"]["component_key"] = "another-app";
    deliver(otherKey);
    deliver(
        {{"method", "delete_everything"}, {"data", {{"terminal_id", screenId().toStdString()}}}});
    deliver(fixtureJson("rabbit_update_config.json")); // addressed to "screen-9"
    deliver(contextMessage(now(), QStringLiteral("plugin-other")));
    Json task = contextMessage(now());
    task["data"]["method"] = "print_receipt";
    deliver(task);
    // Ten minutes ahead of the clock, which is counted as coming from the future.
    deliver(contextMessage(now().addSecs(600)));
    EXPECT_EQ(*contextChanges, 0);
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    EXPECT_FALSE(service<ServiceTerminals>().subscribedAt());

    deliver(contextMessage(now()));
    clock->advance(1min);
    // The clock has moved 60 seconds on, so 72 seconds back is 12 seconds before the context
    // applied above, and the message counts as old.
    deliver(contextMessage(now().addSecs(-72)));
    service<ServicePayloads>().clear();
    // With the payload cleared there is no paired terminal left to match, which adds the second
    // payload terminal mismatch.
    deliver(contextMessage(now()));
    EXPECT_EQ(*contextChanges, 1);
    // The time of the one applied message, a minute ago by now; the drops after it did not move
    // it.
    EXPECT_EQ(service<ServiceTerminals>().subscribedAt(), now().addSecs(-60));
    EXPECT_EQ(
        ignoredCounts(),
        QStringLiteral("несовпадение_terminal_или_component:4,несовпадение_payload_terminal:2,"
                       "неподдерживаемый_метод:1,createdAt_из_будущего:1,"
                       "старое_сообщение:1"));
}

TEST_F(ServiceRabbitDispatchTest, ConfigUpdateChangesThePinAtOnceWithoutDisplayChange)
{
    service<ServiceTerminals>().setData(
        ConnectResponse::fromJson(fixtureJson("connect_response.json")));
    Json config = fixtureJson("rabbit_update_config.json");
    // The fixture is addressed to screen-9 and would be dropped as it stands.
    config["data"]["terminal_id"] = screenId().toStdString();
    config["data"]["data"] = {{"settings_pin", "9876"}, {"session_timeout_minutes", 7}};
    deliver(config);
    EXPECT_EQ(service<ServiceTerminals>().getSettingsPin(), QStringLiteral("9876"));
    EXPECT_EQ(service<ServiceTerminals>().connectData()->config().data()->sessionTimeoutMinutes(),
              7);
    EXPECT_EQ(*contextChanges, 0);
    EXPECT_EQ(ignoredCounts(), QStringLiteral("-"));
}

// The ping is readdressed to this screen and its component key, then must come out as one
// pingReceived signal carrying the task id as text.
TEST_F(ServiceRabbitDispatchTest, PingEchoGoesToTheSupervision)
{
    QSignalSpy pings(&service<ServiceRabbit>(), &ServiceRabbit::pingReceived);
    Json ping = fixtureJson("rabbit_ping.json");
    ping["data"]["terminal_id"] = screenId().toStdString();
    ping["data"]["component_key"] = "guest-screen-app";
    deliver(ping);
    ASSERT_EQ(pings.size(), 1);
    EXPECT_EQ(pings.at(0).at(0).toString(), QStringLiteral("1234"));
    EXPECT_TRUE(logged(QStringLiteral("guest_screen_ping получен по Rabbit taskId[1234]")));
    EXPECT_TRUE(logged(QStringLiteral("ping доставлен по Rabbit")));
}

TEST_F(ServiceRabbitDispatchTest, UndecodableBodiesAreCountedAndTheNextMessageStillApplies)
{
    Json unreadable = contextMessage(now());
    unreadable["data"]["payload"] = "not an object";
    // Each body breaks at a later stage: no JSON at all, bytes that are not valid UTF-8 inside a
    // string, an array in place of an object, and a proper envelope whose payload is a string.
    const QList<QByteArray> bodies = {
        QByteArray("not json"),
        QByteArray("{\"method\": \"create_task\", \"data\": {\"id\": \"\xff\xfe\"}}"),
        QByteArray("[1, 2]"),
        QByteArray::fromStdString(unreadable.dump()),
    };
    // The spy must exist before the first delivery, as it records only signals emitted after its
    // creation; one report per body is expected.
    QSignalSpy reported(&service<ErrorReporter>(), &ErrorReporter::captured);
    for (const QByteArray &body : bodies)
        EXPECT_NO_THROW(service<ServiceRabbit>().onMessage(body));
    EXPECT_EQ(*contextChanges, 0);
    EXPECT_EQ(reported.count(), bodies.size());
    EXPECT_TRUE(logged(QStringLiteral("Failed decode payload [not json]")));
    deliver(contextMessage(now()));
    EXPECT_EQ(*contextChanges, 1);
    service<ServiceConnectionHealth>().logWindowSummary();
    // Undecodable bodies count as received too: four of them and the valid one make 5, with 4
    // decoding errors.
    EXPECT_TRUE(logged(QStringLiteral("rabbitСообщения[5]")));
    EXPECT_TRUE(logged(QStringLiteral("ошибкиДекодированияRabbit[4]")));
}
