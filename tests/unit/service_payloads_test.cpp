/*
 * Checks that ServicePayloads keeps its payload in step with the preferences file across writes,
 * clearing and restarts. Tests write through the service or directly into ToolsStorage, call
 * restart to rebuild both objects over the same file, and then look at what init restored.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/services/service_payloads.h"
#include "support/fixtures.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

class ServicePayloadsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registerPayloads();
    }

    // A new process over the same preferences file.
    void restart()
    {
        // Both the service and its storage are dropped, so nothing held in memory can pass for
        // restored data; what init finds must come from the file.
        registry->unregister<ServicePayloads>();
        registry->unregister<ToolsStorage>();
        registry->registerLazySingleton<ToolsStorage>([path = tempDir.filePath("prefs.ini")] {
            return std::make_shared<ToolsStorage>(path);
        });
        registerPayloads();
        service<ServicePayloads>().init();
    }

    void registerPayloads()
    {
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
    }

    // Varies one field of the shared fixture, so that two payloads can be told apart by their
    // terminal id.
    static RootPayload payload(const char *terminalId)
    {
        return RootPayload::fromJson(patched(fixtureJson("root_payload.json"),
                                             "/payload/connection/terminal_id",
                                             nlohmann::ordered_json(terminalId)));
    }

    // Reads the key from storage directly, bypassing the service, to show whether the text itself
    // is gone.
    std::optional<QString> stored() const
    {
        return service<ToolsStorage>().getStringNullable(ServicePayloads::keyPayload);
    }
};

TEST_F(ServicePayloadsTest, StoredPayloadIsRestoredEqualAfterARestart)
{
    service<ServicePayloads>().setData(payload("plugin-1"));
    EXPECT_TRUE(logged(QStringLiteral("[ServicePayloads.setData] Вызван {\"seconds_left\":59")));
    restart();
    ASSERT_TRUE(service<ServicePayloads>().rootPayload());
    EXPECT_EQ(*service<ServicePayloads>().rootPayload(), payload("plugin-1"));
}

TEST_F(ServicePayloadsTest, ClearForgetsThePayloadAndTheKey)
{
    service<ServicePayloads>().setData(payload("plugin-1"));
    service<ServicePayloads>().clear();
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
    EXPECT_FALSE(stored());
    EXPECT_TRUE(logged(QStringLiteral("Вызван null")));
    restart();
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
}

TEST_F(ServicePayloadsTest, NothingStoredStartsUnpaired)
{
    service<ServicePayloads>().init();
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
}

TEST_F(ServicePayloadsTest, UnreadableStoredTextStartsUnpairedAndIsRemoved)
{
    // The texts fail at different depths: "{not json" does not parse, "[]" parses but is no
    // object, and {"seconds_left": 1} is an object without the payload part.
    for (const char *text : {"{not json", "[]", R"({"seconds_left": 1})", ""}) {
        service<ToolsStorage>().putString(ServicePayloads::keyPayload, QString::fromUtf8(text));
        restart();
        EXPECT_FALSE(service<ServicePayloads>().rootPayload()) << text;
        EXPECT_FALSE(stored()) << text;
    }
    EXPECT_TRUE(logged(QStringLiteral("Сохранённый payload не читается, ключ удалён")));
}

TEST_F(ServicePayloadsTest, NewPayloadReplacesTheStoredOne)
{
    service<ServicePayloads>().setData(payload("plugin-1"));
    service<ServicePayloads>().setData(payload("plugin-2"));
    // Without the restart the check would pass on the copy in memory, even if the file still held
    // plugin-1.
    restart();
    EXPECT_EQ(service<ServicePayloads>().rootPayload()->payload().connection().terminalId(),
              QStringLiteral("plugin-2"));
}

} // namespace
