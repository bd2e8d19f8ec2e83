/*
 * Checks how a payload given in the program's arguments is read and put in place of the stored
 * one. tryParse() joins the words, parses them and returns nothing when they are unusable; apply()
 * passes its result to the payload service and to StartPayload::current(). That current payload is
 * static, so it has to be reset after each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/services/service_payloads.h"
#include "app/start_payload.h"
#include "support/fixtures.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

class StartPayloadTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
    }
    // Applying no payload resets the static state, which would otherwise carry over into the next
    // test.
    void TearDown() override { StartPayload::apply(std::nullopt, service<ServicePayloads>()); }

    // The fixture's PayloadData as the shell hands it over: split at every blank.
    static QStringList splitWords(const nlohmann::ordered_json &json)
    {
        // dump() writes no blanks between tokens, so the cuts fall inside string values: a name
        // like "Касса 1" ends up in two words. Empty parts are kept, so joining with one blank
        // restores the text exactly.
        return QString::fromStdString(json.dump()).split(QLatin1Char(' '));
    }

    static nlohmann::ordered_json payloadData()
    {
        // Arguments carry only the inner object, not the root form that the payload service
        // stores.
        return fixtureJson("root_payload.json")["payload"];
    }
};

TEST_F(StartPayloadTest, NoArgumentsSkip)
{
    EXPECT_FALSE(StartPayload::tryParse({}));
    EXPECT_TRUE(logged(QStringLiteral("tryParsePayloadData in args []")));
    EXPECT_TRUE(logged(QStringLiteral("Args is empty skip")));
}

TEST_F(StartPayloadTest, WordsSplitByTheShellAreJoinedAndRead)
{
    const QStringList words = splitWords(payloadData());
    // A fixture without blanks would give a single word and leave the joining untested.
    ASSERT_GT(words.size(), 1);
    const auto data = StartPayload::tryParse(words);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, PayloadData::fromJson(payloadData()));
    EXPECT_TRUE(logged(QStringLiteral("step1 json {\"connection\"")));
    EXPECT_TRUE(logged(QStringLiteral("step2 payload {\"connection\"")));
}

TEST_F(StartPayloadTest, LogLinesCarryTheCallersName)
{
    StartPayload::tryParse({});
    // The tag names the class and method that GoogleTest generates for this test, so renaming the
    // test changes the expected text.
    EXPECT_TRUE(
        logged(QStringLiteral("[StartPayloadTest_LogLinesCarryTheCallersName_Test.TestBody] "
                              "Args is empty skip")));
}

TEST_F(StartPayloadTest, UnreadableArgumentsAreIgnored)
{
    const std::string rootForm = fixtureJson("root_payload.json").dump();
    // In turn: cut-off JSON, JSON that is no object, no JSON at all, and the root form, whose
    // payload lies one level too deep.
    for (const QString &args : {QStringLiteral("{\"connection\":"), QStringLiteral("[1, 2]"),
                                QStringLiteral("--fullscreen"), QString::fromStdString(rootForm)}) {
        EXPECT_FALSE(StartPayload::tryParse({args})) << args.toStdString();
    }
    EXPECT_TRUE(logged(QStringLiteral("Error parse args")));
}

TEST_F(StartPayloadTest, AppliedPayloadReplacesTheStoredOneWithOneSecondLeft)
{
    // The stored payload gets another terminal id, so plugin-7f3a at the end can only come from
    // the arguments.
    service<ServicePayloads>().setData(RootPayload::fromJson(
        patched(fixtureJson("root_payload.json"), "/payload/connection/terminal_id",
                nlohmann::ordered_json("plugin-old"))));
    StartPayload::apply(StartPayload::tryParse(splitWords(payloadData())),
                        service<ServicePayloads>());
    ASSERT_TRUE(StartPayload::current());
    const auto &stored = service<ServicePayloads>().rootPayload();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->secondsLeft(), 1);
    EXPECT_EQ(stored->payload(), *StartPayload::current());
    EXPECT_EQ(stored->payload().connection().terminalId(), QStringLiteral("plugin-7f3a"));
}

TEST_F(StartPayloadTest, NoPayloadLeavesTheStoredOneAlone)
{
    const RootPayload before = RootPayload::fromJson(fixtureJson("root_payload.json"));
    service<ServicePayloads>().setData(before);
    StartPayload::apply(StartPayload::tryParse({QStringLiteral("not json")}),
                        service<ServicePayloads>());
    EXPECT_FALSE(StartPayload::current());
    EXPECT_EQ(service<ServicePayloads>().rootPayload(), before);
}

} // namespace
