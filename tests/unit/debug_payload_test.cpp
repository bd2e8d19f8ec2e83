#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "app/start_payload.h"
#include "app/view_rules/home_debug_data.h"
#include "support/fixtures.h"
#include "support/libs/debug/debug_payload.h"
#include "support/link_services.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

using Json = nlohmann::ordered_json;

QStringList valueNames(const std::vector<std::shared_ptr<DebugValue>> &values)
{
    QStringList names;
    for (const auto &value : values)
        names.append(value->name());
    return names;
}

DebugPayload orderPayload()
{
    DebugPayload payload(QStringLiteral("Test"));
    payload.put(QStringLiteral("terminalId"), QStringLiteral("t-42"));
    payload.put(QStringLiteral("context"),
                Json{{"terminalId", "plugin-1"}, {"currentIikoScreen", "OrderScreen"}});
    payload.put(QStringLiteral("orders"), Json::array({"first", "second"}));
    return payload;
}

} // namespace

TEST(DebugPayloadTest, ListsObjectsAndNullsConvertToNamedValues)
{
    DebugPayload payload(QStringLiteral("Test"));
    payload.put(QStringLiteral("orders"), Json::array({1, Json{{"id", "a"}}}));
    payload.put(QStringLiteral("config"), Json());
    ASSERT_EQ(payload.items().size(), 2u);
    const DebugItem &orders = payload.items()[0];
    EXPECT_EQ(valueNames(orders.values), (QStringList{"orders_1", "orders_2  { 1 }"}));
    EXPECT_EQ(payload.items()[1].values.front()->toFilteredText({}),
              QStringLiteral("config: null"));
}

TEST(DebugPayloadTest, PuttingANameAgainReplacesTheItemInItsPlace)
{
    DebugPayload payload = orderPayload();
    payload.put(QStringLiteral("terminalId"), QStringLiteral("t-43"));
    ASSERT_EQ(payload.items().size(), 3u);
    EXPECT_EQ(payload.items()[0].name, QStringLiteral("terminalId"));
    EXPECT_EQ(payload.items()[0].values.front()->toFilteredText({}),
              QStringLiteral("terminalId: t-43"));
}

TEST(DebugPayloadTest, SearchKeepsWholeItemsByNameAndOnlyMatchingValuesOtherwise)
{
    const DebugPayload payload = orderPayload();
    EXPECT_EQ(valueNames(payload.items()[0].getFilteredValues(QStringLiteral("TERMINAL"))),
              QStringList{"terminalId"});
    // The context item matches through one member; its list shows only that member's text.
    EXPECT_EQ(payload.toFilteredText(QStringLiteral("terminal")),
              QStringLiteral("\nterminalId:\nterminalId: t-42"
                             "\ncontext:\ncontext  { 2 }:\nterminalId: plugin-1\n"));
    EXPECT_EQ(payload.toFilteredText(QStringLiteral("nothing like this")), QString());
    EXPECT_EQ(payload.toFilteredText({}),
              QStringLiteral("\nterminalId:\nterminalId: t-42"
                             "\ncontext:\ncontext  { 2 }:\nterminalId: plugin-1"
                             "\ncurrentIikoScreen: OrderScreen"
                             "\norders:\norders_1: first\norders_2: second"));
}

namespace {

class HomeDebugDataTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registerLinkServices(*registry);
        runToEnd(service<ServiceTerminals>().init());
    }
    void TearDown() override { StartPayload::apply(std::nullopt, service<ServicePayloads>()); }
};

} // namespace

TEST_F(HomeDebugDataTest, UnpairedScreenShowsItsIdAndNullsInOrder)
{
    const DebugPayload payload =
        homeDebugData(service<ServiceTerminals>(), service<ServiceAppContext>());
    QStringList names;
    for (const DebugItem &item : payload.items())
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{"terminalId", "config", "context", "startPayloadData"}));
    EXPECT_EQ(payload.items()[0].values.front()->toFilteredText({}),
              QStringLiteral("terminalId: ") + service<ServiceTerminals>().terminalId());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(payload.items()[i].values.front()->toFilteredText({}),
                  payload.items()[i].name + QStringLiteral(": null"));
}

TEST_F(HomeDebugDataTest, ConnectedScreenShowsConfigWithoutTheSettingsPin)
{
    Json connect = fixtureJson("connect_response.json");
    connect["config"] = {{"data", {{"session_timeout_minutes", 30}, {"settings_pin", "7391"}}}};
    service<ServiceTerminals>().setData(ConnectResponse::fromJson(connect));
    service<ServiceAppContext>().setContext(AppContext::fromJson(fixtureJson("app_context.json")));
    StartPayload::apply(PayloadData::fromJson(fixtureJson("root_payload.json")["payload"]),
                        service<ServicePayloads>());

    const QString text =
        homeDebugData(service<ServiceTerminals>(), service<ServiceAppContext>()).toFilteredText({});
    EXPECT_FALSE(text.contains(QStringLiteral("7391"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("settings_pin: ***")));
    EXPECT_TRUE(text.contains(QStringLiteral("session_timeout_minutes: 30")));
    EXPECT_TRUE(text.contains(QStringLiteral("\ncontext:\ncontext  {")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nstartPayloadData:\nstartPayloadData  {")));
}
