/*
 * Reads fixture JSON into ConnectResponse, TaskResponse and RabbitMessage, checks the fields and
 * writes the records back with toJson. A table of single broken values checks that a bad record
 * raises JsonReadError with the path of the offending key. For RabbitMessage the method decides
 * how the data is read: as a config update, as a task, or as untouched Json when the method is
 * unknown. Comparisons of dump() pin the exact text, key order included. The remaining tests cover
 * outgoing bodies, error texts and reconnect labels.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/models/connect/connect_data.h"
#include "app/models/connect/connect_response.h"
#include "app/models/connect/terminal_reconnect_reason.h"
#include "app/models/errors/api_unknown_error.h"
#include "app/models/errors/failed_subscribe_error.h"
#include "app/models/rabbit/rabbit_message.h"
#include "app/models/tasks/task_data.h"
#include "app/models/tasks/task_response.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/json/json_read_error.h"

namespace {

using Json = nlohmann::ordered_json;

// One broken value in a fixture and the key the failure must name.
struct LinkFailureCase
{
    // Also selects the record type that the test reads.
    const char *fixture;
    // JSON Pointer to the value that is replaced or removed.
    const char *pointer;
    std::optional<Json> value; // absent: the key is removed
    // Dotted path from the root of the record, so /rabbit_mq_config/port is expected as
    // rabbit_mq_config.port.
    const char *key;
};

class LinkRecordFailure : public ::testing::TestWithParam<LinkFailureCase>
{};

TEST_P(LinkRecordFailure, FailsAsAWholeNamingTheKey)
{
    const LinkFailureCase &c = GetParam();
    const Json json = patched(fixtureJson(c.fixture), c.pointer, c.value);
    try {
        const std::string fixture = c.fixture;
        // Fixture names other than these two fall through to RabbitMessage. A case for a further
        // record type needs its own branch, or it would be read as a broker message.
        if (fixture == "connect_response.json")
            ConnectResponse::fromJson(json);
        else if (fixture == "task_response.json")
            TaskResponse::fromJson(json);
        else
            RabbitMessage::fromJson(json);
        // Reached only if the broken record was accepted.
        FAIL() << c.fixture << " read with " << c.pointer;
    } catch (const JsonReadError &e) {
        EXPECT_EQ(e.key(), c.key);
    }
}

// Types are not converted in either direction: the port is a text and refuses the number 5672,
// while number is an integer and refuses "3". Null is refused where a value is required, as for
// tasks and for data.data of a config update. A created_at inside a context task must also be a
// readable time, so "yesterday" fails just like a bare number. The ping case shows that a ping
// still refuses a component_key of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Keys, LinkRecordFailure,
    ::testing::Values(
        LinkFailureCase{"connect_response.json", "/rabbit_mq_config/port", Json(5672),
                        "rabbit_mq_config.port"},
        LinkFailureCase{"connect_response.json", "/rabbit_mq_config/password", std::nullopt,
                        "rabbit_mq_config.password"},
        LinkFailureCase{"connect_response.json", "/id", Json(9), "id"},
        LinkFailureCase{"connect_response.json", "/number", Json("3"), "number"},
        LinkFailureCase{"connect_response.json", "/config", std::nullopt, "config"},
        LinkFailureCase{"connect_response.json", "/config/data", Json::array(), "config.data"},
        LinkFailureCase{"connect_response.json", "/config/data/settings_pin", Json(1234),
                        "config.data.settings_pin"},
        LinkFailureCase{"connect_response.json", "/config/data/session_timeout_minutes",
                        Json("240"), "config.data.session_timeout_minutes"},
        LinkFailureCase{"connect_response.json", "/attributes", Json::object(), "attributes"},
        LinkFailureCase{"connect_response.json", "/tasks", Json(nullptr), "tasks"},
        LinkFailureCase{"task_response.json", "/status", std::nullopt, "status"},
        LinkFailureCase{"task_response.json", "/payload", Json("x"), "payload"},
        LinkFailureCase{"task_response.json", "/created_at", Json(1714564800), "created_at"},
        LinkFailureCase{"task_response.json", "/relative_expiration", Json(true),
                        "relative_expiration"},
        LinkFailureCase{"rabbit_update_config.json", "/method", Json(1), "method"},
        LinkFailureCase{"rabbit_update_config.json", "/data", Json("{}"), "data"},
        LinkFailureCase{"rabbit_update_config.json", "/data/key", std::nullopt, "data.key"},
        LinkFailureCase{"rabbit_update_config.json", "/data/data", Json(nullptr), "data.data"},
        LinkFailureCase{"rabbit_create_task.json", "/data/payload", std::nullopt, "data.payload"},
        LinkFailureCase{"rabbit_create_task.json", "/data/payload/orderOpened", Json("no"),
                        "data.payload.orderOpened"},
        LinkFailureCase{"rabbit_create_task.json", "/data/created_at", Json("yesterday"),
                        "data.created_at"},
        LinkFailureCase{"rabbit_create_task.json", "/data/created_at", Json(1714564800),
                        "data.created_at"},
        LinkFailureCase{"rabbit_create_task.json", "/data/id", Json(5), "data.id"},
        LinkFailureCase{"rabbit_create_task.json", "/data/method", Json(5), "data.method"},
        LinkFailureCase{"rabbit_ping.json", "/data/component_key", Json(5), "data.component_key"}));

TEST(ConnectResponse, RoundTripKeepsKeyOrderAndTheListsUnchanged)
{
    const ConnectResponse response =
        ConnectResponse::fromJson(fixtureJson("connect_response.json"));
    EXPECT_EQ(response.id(), QStringLiteral("screen-9"));
    EXPECT_EQ(response.number(), 3);
    EXPECT_EQ(response.rabbitMqConfig().port(), QStringLiteral("5672"));
    EXPECT_EQ(response.rabbitMqConfig().password(), QStringLiteral("broker-secret"));
    EXPECT_EQ(response.config().data()->sessionTimeoutMinutes(), 240);
    EXPECT_EQ(response.config().data()->settingsPin(), QStringLiteral("0000"));
    EXPECT_EQ(response.toJson(), fixtureJson("connect_response.json"));
    // Compares the text as well, so a changed key order or number format shows up.
    EXPECT_EQ(response.toJson().dump(), fixtureJson("connect_response.json").dump());
}

TEST(ConnectResponse, CopyWithReplacesOnlyTheGivenPart)
{
    const ConnectResponse response =
        ConnectResponse::fromJson(fixtureJson("connect_response.json"));
    // The new data replaces the old as a whole and is not merged with it: settings_pin was set
    // before and is gone from the written config below.
    const ConnectResponse updated =
        response.withConfig(response.config().withData(TerminalConfigData(15, std::nullopt)));
    EXPECT_EQ(updated.toJson()["config"].dump(), R"({"data":{"session_timeout_minutes":15}})");
    // Putting the original config back must restore the original record, which proves that the
    // copy left the other parts alone.
    EXPECT_EQ(patched(updated.toJson(), "/config", response.toJson()["config"]), response.toJson());

    const ConnectResponse blanked =
        response.withRabbitMqConfig(response.rabbitMqConfig().withPassword({}));
    EXPECT_EQ(blanked.rabbitMqConfig().password(), QString());
    // The same check for the nested copy: with the password put back, nothing else may differ.
    EXPECT_EQ(patched(blanked.toJson(), "/rabbit_mq_config/password", Json("broker-secret")),
              response.toJson());
}

// Absent members are left out instead of being written as null, so empty records give {}. An
// explicit null for data reads as absent, and 90.9 minutes are cut to 90, as for other integer
// fields.
TEST(TerminalConfig, WritesOnlyWhatIsPresent)
{
    EXPECT_EQ(TerminalConfigData().toJson().dump(), "{}");
    EXPECT_EQ(TerminalConfig().toJson().dump(), "{}");
    EXPECT_EQ(TerminalConfig::fromJson(Json{{"data", nullptr}}).toJson().dump(), "{}");
    EXPECT_EQ(
        TerminalConfigData::fromJson(JsonParser::parse(R"({"session_timeout_minutes": 90.9})"))
            .sessionTimeoutMinutes(),
        90);
}

TEST(TaskResponse, ReadsTheFixtureAndWritesItBack)
{
    const TaskResponse task = TaskResponse::fromJson(fixtureJson("task_response.json"));
    EXPECT_TRUE(task.isCompleted());
    EXPECT_FALSE(task.isFailed());
    EXPECT_EQ(task.result()->at("terminalId"), Json("plugin-7f3a"));
    // Kept as text in this record, unlike the creation time of a broker task, which is read into a
    // QDateTime.
    EXPECT_EQ(task.createdAt(), QStringLiteral("2024-05-01T12:00:00Z"));
    EXPECT_EQ(task.toJson().dump(), fixtureJson("task_response.json").dump());
}

// Null reads the same as a missing key for both fields, and the key is then omitted on writing, so
// such a record does not come back identical to its input.
TEST(TaskResponse, NullResultAndPayloadAreLeftOut)
{
    Json json = fixtureJson("task_response.json");
    json["result"] = nullptr;
    json["payload"] = nullptr;
    // Status 0 counts as neither completed nor failed.
    json["status"] = 0;
    const TaskResponse task = TaskResponse::fromJson(json);
    EXPECT_FALSE(task.result());
    EXPECT_FALSE(task.payload());
    EXPECT_FALSE(task.isCompleted() || task.isFailed());
    EXPECT_FALSE(task.toJson().contains("result"));
    EXPECT_FALSE(task.toJson().contains("payload"));

    // The result may be a plain string, whereas a string payload is refused in the failure table.
    // The payload is still null from above.
    json["result"] = "terminal offline";
    json["status"] = 2;
    const TaskResponse failed = TaskResponse::fromJson(json);
    EXPECT_TRUE(failed.isFailed());
    EXPECT_EQ(*failed.result(), Json("terminal offline"));
}

TEST(RabbitMessage, UpdateConfigReadsItsData)
{
    const RabbitMessage message = RabbitMessage::fromJson(fixtureJson("rabbit_update_config.json"));
    EXPECT_TRUE(message.isConfigUpdate());
    EXPECT_FALSE(message.isGuestScreenPing() || message.isGsUpdateContext());
    // std::get throws if the message holds another alternative, so this line also checks that the
    // method led to the right data type.
    const auto &data = std::get<UpdateConfigData>(message.data());
    EXPECT_EQ(data.terminalId(), QStringLiteral("screen-9"));
    EXPECT_EQ(data.key(), QStringLiteral("guest-screen-app"));
    EXPECT_EQ(data.data().settingsPin(), QStringLiteral("4321"));
    // This update carries only a pin; the missing timeout stays empty instead of turning into 0.
    EXPECT_FALSE(data.data().sessionTimeoutMinutes());
    EXPECT_EQ(message.toJson(), fixtureJson("rabbit_update_config.json"));
}

TEST(RabbitMessage, ContextTaskReadsTheContextAndItsCreationTime)
{
    const RabbitMessage message = RabbitMessage::fromJson(fixtureJson("rabbit_create_task.json"));
    EXPECT_TRUE(message.isGsUpdateContext());
    EXPECT_FALSE(message.isGuestScreenPing() || message.isConfigUpdate());
    const auto &data = std::get<CreateTaskData>(message.data());
    EXPECT_EQ(data.payload().terminalId(), QStringLiteral("plugin-7f3a"));
    EXPECT_EQ(data.payload().roundingRule(), RoundingRule::none);
    // Guards the dereference below.
    ASSERT_TRUE(data.createdAt());
    // The same instant in UTC: 12:34:56.123 at +03:00 is 09:34:56.123Z.
    EXPECT_EQ(*data.createdAt(),
              QDateTime::fromString("2024-05-01T09:34:56.123Z", Qt::ISODateWithMs));
    // The written time keeps its +03:00 offset and milliseconds and is not converted to UTC. The
    // context in the payload writes greetingPromoImages and orderOpened even when they are empty
    // or false.
    EXPECT_EQ(message.toJson().dump(),
              R"({"method":"create_task","data":{"id":"task-2","terminal_id":"plugin-7f3a",)"
              R"("component_key":"guest-screen-app","relative_expiration":60,)"
              R"("method":"gs_update_context","payload":{"terminalId":"plugin-7f3a",)"
              R"("roundingRule":"None","greetingPromoImages":[],"orderOpened":false},)"
              R"("created_at":"2024-05-01T12:34:56.123+03:00"}})");
}

TEST(RabbitMessage, ContextTaskWithoutCreationTimeReads)
{
    // An empty optional tells patched to remove the key. A missing time is accepted, while an
    // unreadable one fails, as the table above shows.
    const Json json =
        patched(fixtureJson("rabbit_create_task.json"), "/data/created_at", std::nullopt);
    const auto message = RabbitMessage::fromJson(json);
    EXPECT_FALSE(std::get<CreateTaskData>(message.data()).createdAt());
    EXPECT_FALSE(message.toJson()["data"].contains("created_at"));
}

// A ping is read more leniently than a context task: the component key comes out empty, the
// expiration 0 and the payload a default context, and the read does not fail.
TEST(RabbitMessage, PingReadsWithoutPayloadAndToleratesOddValues)
{
    const RabbitMessage message = RabbitMessage::fromJson(fixtureJson("rabbit_ping.json"));
    EXPECT_TRUE(message.isGuestScreenPing());
    EXPECT_FALSE(message.isGsUpdateContext());
    const auto &data = std::get<CreateTaskData>(message.data());
    EXPECT_EQ(data.id(), QStringLiteral("1234"));
    EXPECT_EQ(data.terminalId(), QStringLiteral("77"));
    EXPECT_EQ(data.componentKey(), QString());
    EXPECT_EQ(data.relativeExpiration(), 0);
    EXPECT_FALSE(data.createdAt());
    EXPECT_EQ(data.payload(), AppContext());

    // A ping's payload is not read, whatever it holds; a readable time is kept.
    Json json = fixtureJson("rabbit_ping.json");
    // The same payload under gs_update_context would have to be a context object; for a ping its
    // type does not matter.
    json["data"]["payload"] = "not a context";
    json["data"]["created_at"] = "2024-05-01T12:00:00Z";
    const auto withTime = RabbitMessage::fromJson(json);
    // An empty time would compare unequal to the expected one, so this also proves that the time
    // was read.
    EXPECT_EQ(std::get<CreateTaskData>(withTime.data()).createdAt(),
              QDateTime::fromString("2024-05-01T12:00:00Z", Qt::ISODateWithMs));
}

// Starts from the ping fixture and changes only data.method, which shows that the inner method
// decides whether a payload is required.
TEST(RabbitMessage, ContextMethodWithoutPayloadFails)
{
    Json json = fixtureJson("rabbit_ping.json");
    json["data"]["method"] = "gs_update_context";
    EXPECT_THROW(RabbitMessage::fromJson(json), JsonReadError);
}

TEST(RabbitMessage, UnknownMethodKeepsItsDataUntouched)
{
    // The keys are out of alphabetical order and the values mix an integer, a real and a nested
    // null, so sorting, conversion or dropping of nulls would show in the dump.
    const Json json = JsonParser::parse(
        R"({"method": "something_new", "data": {"z": [1, 2.5, {"k": null}], "a": "b"}})");
    const RabbitMessage message = RabbitMessage::fromJson(json);
    EXPECT_EQ(std::get<Json>(message.data()), json["data"]);
    EXPECT_EQ(message.toJson().dump(), json.dump());
    // Callers see an unknown method as one where all three checks are false, not as an error.
    EXPECT_FALSE(message.isConfigUpdate() || message.isGuestScreenPing() ||
                 message.isGsUpdateContext());
}

TEST(TaskData, PingAndConnectBodiesAreWrittenInOrder)
{
    // The ping body carries its three payload keys even though they are empty strings.
    EXPECT_EQ(TaskData::guestScreenPing().toJson().dump(),
              R"({"method":"guest_screen_ping","relative_expiration":60,)"
              R"("payload":{"terminal_id":"","device_name":"","component_key":""}})");
    // An attribute without a value is written as null and not left out, unlike the optional fields
    // of TerminalConfigData. Cyrillic text stays as UTF-8 and is not escaped.
    const ConnectData connect({Attribute("Device.name", "Касса"), Attribute("Os", Json(nullptr))});
    EXPECT_EQ(
        connect.toJson().dump(),
        R"({"attributes":[{"key":"Device.name","value":"Касса"},{"key":"Os","value":null}]})");
}

TEST(LinkErrors, TextForms)
{
    // Without a message the text is the bare name, with no trailing colon.
    EXPECT_EQ(FailedSubscribeError().toString(), QStringLiteral("FailedSubscribeError"));
    EXPECT_EQ(FailedSubscribeError(QStringLiteral("offline")).toString(),
              QStringLiteral("FailedSubscribeError: offline"));
    EXPECT_STREQ(FailedSubscribeError(QStringLiteral("offline")).what(),
                 "FailedSubscribeError: offline");
    // The prefix here is a phrase and not the class name, and toString and what must give the same
    // text.
    EXPECT_EQ(ApiUnknownError(QStringLiteral("timeout")).toString(),
              QStringLiteral("Unknown error: timeout"));
    EXPECT_STREQ(ApiUnknownError(QStringLiteral("timeout")).what(), "Unknown error: timeout");
}

// The labels are spelled out because they cannot be derived from the enumerators: healthRabbitDown
// becomes health_rabbit, without "down". A new reason has to be added to this list by hand, since
// the loop checks only what is listed.
TEST(TerminalReconnectReason, Labels)
{
    const std::vector<std::pair<TerminalReconnectReason, const char *>> labels{
        {TerminalReconnectReason::rabbitDisconnect, "rabbit_disconnect"},
        {TerminalReconnectReason::rabbitConsumerLost, "rabbit_consumer_lost"},
        {TerminalReconnectReason::healthRabbitDown, "health_rabbit"},
        {TerminalReconnectReason::healthPingOffline, "health_ping_offline"},
        {TerminalReconnectReason::healthPingRabbitTimeout, "health_ping_rabbit_timeout"},
        {TerminalReconnectReason::loginRestored, "login_restored"}};
    for (const auto &[reason, label] : labels)
        EXPECT_EQ(terminalReconnectReasonLabel(reason), QLatin1String(label));
}

} // namespace
