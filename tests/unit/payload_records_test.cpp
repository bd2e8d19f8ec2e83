/*
 * Reads RootPayload, PayloadData and AuthData from JSON fixtures, writes them back and breaks them
 * one key at a time. The good fixture is the starting point throughout: patched() or a direct
 * assignment spoils a single place, and the reader must then throw a JsonReadError whose key()
 * names that place. Round trips compare both the JSON text or value and the object read back from
 * it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/models/auth_data.h"
#include "app/models/payload/root_payload.h"
#include "support/fixtures.h"
#include "support/json/json_read_error.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(PayloadRecords, RootPayloadReadsEveryFieldAndTruncatesSecondsLeft)
{
    const RootPayload root = RootPayload::fromJson(fixtureJson("root_payload.json"));
    EXPECT_EQ(root.secondsLeft(), 59);
    const PayloadData &data = root.payload();
    EXPECT_EQ(data.connection().terminalId(), QStringLiteral("plugin-7f3a"));
    EXPECT_EQ(data.connection().componentName(), QStringLiteral("iiko-front-plugin"));
    EXPECT_EQ(data.terminalInfo().terminal().id(), QStringLiteral("t-1"));
    EXPECT_EQ(data.terminalInfo().terminal().name(), QStringLiteral("Касса 1"));
    EXPECT_EQ(data.terminalInfo().terminalGroup().id(), QStringLiteral("g-1"));
    EXPECT_EQ(data.terminalInfo().terminalGroup().name(), QStringLiteral("Зал"));
    EXPECT_EQ(data.terminalInfo().restaurant().name(), QStringLiteral("Пельменная"));
    EXPECT_EQ(data.terminalInfo().restaurant().companyName(), QStringLiteral("ООО Тесто"));
    EXPECT_EQ(data.terminalInfo().restaurant().address(), QStringLiteral("Ленина, 1"));
}

TEST(PayloadRecords, RootPayloadWritesTableKeysInOrderWithoutExtras)
{
    const RootPayload root = RootPayload::fromJson(fixtureJson("root_payload.json"));
    // The text is compared character by character, so key order, spacing and unescaped Cyrillic
    // all count. ordered_json keeps keys in the order they were inserted; the default
    // nlohmann::json would sort them and put payload before seconds_left.
    EXPECT_EQ(root.toJson().dump(),
              R"({"seconds_left":59,"payload":{"connection":{"terminal_id":"plugin-7f3a",)"
              R"("component_name":"iiko-front-plugin"},"terminal_info":{"terminal":{"id":"t-1",)"
              R"("name":"Касса 1"},"terminal_group":{"id":"g-1","name":"Зал"},"restaurant":)"
              R"({"name":"Пельменная","company_name":"ООО Тесто","address":"Ленина, 1"}}}})");
    // Written and read back it is the same payload.
    EXPECT_EQ(RootPayload::fromJson(root.toJson()), root);
}

TEST(PayloadRecords, PayloadDataWithEqualContentIsEqual)
{
    // Held by value, so json does not depend on how long the object returned by fixtureJson lives.
    const Json json = fixtureJson("root_payload.json")["payload"];
    EXPECT_EQ(PayloadData::fromJson(json), PayloadData::fromJson(json));
    // One changed leaf inside connection must be enough to make the whole payloads unequal, which
    // shows that the comparison reaches into nested records.
    const PayloadData other =
        PayloadData::fromJson(patched(json, "/connection/terminal_id", Json("plugin-other")));
    EXPECT_FALSE(PayloadData::fromJson(json) == other);
    EXPECT_EQ(other.toString(), QStringLiteral("PayloadData: ") + other.toJsonString());
}

// The same place is written in two notations: pointer is a JSON Pointer for patched(), such as
// /payload/connection, and key is the dotted form, payload.connection.
struct PayloadFailureCase
{
    const char *pointer;
    // Json(nullptr) is not the same as an absent value: it leaves the key in place with a JSON
    // null, and the reader has to refuse that too.
    std::optional<Json> value; // absent: the key is removed
    const char *key;           // the path the error names
};

class RootPayloadFailure : public ::testing::TestWithParam<PayloadFailureCase>
{};

TEST_P(RootPayloadFailure, FailsAsAWholeNamingTheKey)
{
    const PayloadFailureCase &c = GetParam();
    const Json json = patched(fixtureJson("root_payload.json"), c.pointer, c.value);
    try {
        // The result is dropped because only the throw matters. If the read succeeds, FAIL()
        // records the pointer and leaves the test.
        RootPayload::fromJson(json);
        FAIL() << "read with " << c.pointer;
    } catch (const JsonReadError &e) {
        EXPECT_EQ(e.key(), c.key);
    }
}

// The address rows take one key through the three ways to fail: removed, null and of a wrong type.
// The string "59" must not be converted to a number, and 1e300 is a number but fits no integer
// type, so it has to be refused before any conversion. When a container is wrong, as with
// /payload, the error names the container and not the first field looked for in it.
INSTANTIATE_TEST_SUITE_P(
    Keys, RootPayloadFailure,
    ::testing::Values(PayloadFailureCase{"/payload/terminal_info/restaurant/address", std::nullopt,
                                         "payload.terminal_info.restaurant.address"},
                      PayloadFailureCase{"/payload/terminal_info/restaurant/address", Json(nullptr),
                                         "payload.terminal_info.restaurant.address"},
                      PayloadFailureCase{"/payload/terminal_info/restaurant/address", Json(12),
                                         "payload.terminal_info.restaurant.address"},
                      PayloadFailureCase{"/seconds_left", Json("59"), "seconds_left"},
                      PayloadFailureCase{"/seconds_left", std::nullopt, "seconds_left"},
                      PayloadFailureCase{"/seconds_left", Json(1e300), "seconds_left"},
                      PayloadFailureCase{"/payload/connection", Json("plugin"),
                                         "payload.connection"},
                      PayloadFailureCase{"/payload/connection/component_name", Json(true),
                                         "payload.connection.component_name"},
                      PayloadFailureCase{"/payload/terminal_info/terminal_group", std::nullopt,
                                         "payload.terminal_info.terminal_group"},
                      PayloadFailureCase{"/payload/terminal_info/terminal/id", Json::array(),
                                         "payload.terminal_info.terminal.id"},
                      PayloadFailureCase{"/payload", Json::array(), "payload"}));

TEST(PayloadRecords, ReadersNeedAnObject)
{
    // An array, a string and a null stand in for the object, one for each reader.
    EXPECT_THROW(RootPayload::fromJson(Json::array()), JsonReadError);
    EXPECT_THROW(PayloadData::fromJson(Json("text")), JsonReadError);
    EXPECT_THROW(AuthData::fromJson(Json(nullptr)), JsonReadError);
}

TEST(PayloadRecords, AuthDataRoundTripKeepsTheHyphenatedKey)
{
    const AuthData auth = AuthData::fromJson(fixtureJson("auth_data.json"));
    EXPECT_EQ(auth.accessToken(), QStringLiteral("access-value"));
    EXPECT_EQ(auth.expiresIn(), 300);
    EXPECT_EQ(auth.refreshExpiresIn(), 1800);
    EXPECT_EQ(auth.refreshToken(), QStringLiteral("refresh-value"));
    EXPECT_EQ(auth.tokenType(), QStringLiteral("Bearer"));
    EXPECT_EQ(auth.notBeforePolicy(), 0);
    EXPECT_EQ(auth.sessionState(), QStringLiteral("5d1c"));
    EXPECT_EQ(auth.scope(), QStringLiteral("profile email"));
    // Comparing with the fixture catches a key spelled differently on writing, for example
    // not_before_policy in place of not-before-policy. The next check would miss that if reader
    // and writer shared the wrong spelling.
    EXPECT_EQ(auth.toJson(), fixtureJson("auth_data.json"));
    EXPECT_EQ(AuthData::fromJson(auth.toJson()), auth);
}

TEST(PayloadRecords, AuthDataFailsNamingTheKey)
{
    // An object is a wrong value for each of these keys, whether the field is text or a number.
    // The fixture is loaded again on every turn, so just one key is broken at a time.
    for (const char *key : {"access_token", "expires_in", "not-before-policy", "scope"}) {
        Json json = fixtureJson("auth_data.json");
        json[key] = Json::object();
        try {
            AuthData::fromJson(json);
            // Unlike FAIL(), this does not leave the function, so the remaining keys are still
            // tried.
            ADD_FAILURE() << "read with " << key;
        } catch (const JsonReadError &e) {
            EXPECT_EQ(e.key(), key);
        }
    }
}

} // namespace
