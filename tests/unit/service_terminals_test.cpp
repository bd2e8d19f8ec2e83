/*
 * Checks what the terminal service keeps over a restart: its id, the backend's connect answer and
 * the settings PIN. The answer goes to plain storage without its secrets, while the PIN goes to a
 * credential store, here a fake the tests can look into. restart() drops the service and builds
 * another over the same two stores, so whatever the new one reports must have been persisted.
 * Values held only in memory, such as a config update, are told apart by disappearing at that
 * point.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "app/di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/design_test.h"
#include "support/fixtures.h"
#include "support/link_services.h"
#include "support/manual_clock.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"

class ServiceTerminalsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Before the services that keep the clock are made.
        clock = &ManualClock::install();
        Registry &r = *registry;
        // Each PIN source has its own value, so an assertion shows which one answered: 2468 is
        // this fallback, 0000 the connect answer, 1111 a config update.
        r.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(
            {{QStringLiteral("settings/fallback_pin"), QStringLiteral("2468")}})));
        r.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        r.registerLazySingleton<ServiceConnectionHealth>(
            [] { return std::make_shared<ServiceConnectionHealth>(service<Clock>()); });
        r.registerLazySingleton<ServiceRabbit>([] { return makeServiceRabbit(); });
        r.registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
        registerTerminalStoreNeeds(r);
        // The fake takes the place of the credential store registered so far. This has to happen
        // before restart() makes the first terminal service, which would otherwise start over the
        // other store.
        r.unregister<ToolsCredentialStore>();
        r.registerSingleton<ToolsCredentialStore>(credentials);
        restart();
    }

    // A new service over the same storage, as after a restart of the program.
    ServiceTerminals &restart()
    {
        // References taken before this call belong to the previous service. Tests that go on after
        // a restart fetch the service again or use the returned one.
        registry->unregister<ServiceTerminals>();
        registry->registerLazySingleton<ServiceTerminals>([] { return makeServiceTerminals(); });
        // init() is run to its end here, so callers see the stored state already loaded.
        runToEnd(service<ServiceTerminals>().init());
        return service<ServiceTerminals>();
    }

    static ConnectResponse connectResponse()
    {
        // The tests rely on these fixture values: id screen-9, PIN 0000, a session timeout of 240
        // minutes and the password broker-secret.
        return ConnectResponse::fromJson(fixtureJson("connect_response.json"));
    }

    // The fixture shares ownership with the registry, so the secrets outlive each terminal service
    // and tests can read or empty them directly.
    std::shared_ptr<FakeCredentialStore> credentials = std::make_shared<FakeCredentialStore>();
    ManualClock *clock = nullptr;
};

TEST_F(ServiceTerminalsTest, TerminalIdIsAUuidV4CreatedOnceAndKeptAcrossRestartsAndClear)
{
    const QString id = service<ServiceTerminals>().terminalId();
    // The pattern fixes the version digit to 4 and the variant digit to 8, 9, a or b, which is
    // what makes a UUID a version 4 one.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    EXPECT_EQ(service<ToolsStorage>().getString(ServiceTerminals::keyTerminalId), id);
    service<ServiceTerminals>().clear();
    // The id must come through both clear() and a new service, unlike the connect answer and the
    // PIN.
    EXPECT_EQ(restart().terminalId(), id);
}

TEST_F(ServiceTerminalsTest, StoredAnswerKeepsEverythingButTheBrokerPassword)
{
    service<ServiceTerminals>().setData(connectResponse());
    EXPECT_EQ(service<ServiceTerminals>().connectData()->rabbitMqConfig().password(),
              QStringLiteral("broker-secret"));
    const QString stored = service<ToolsStorage>().getString(ServiceTerminals::keyStorage);
    EXPECT_FALSE(stored.contains(QStringLiteral("broker-secret")));
    EXPECT_FALSE(logged(QStringLiteral("broker-secret")));
    // Proves that setData() did log the answer; otherwise the missing password above would show
    // nothing.
    EXPECT_TRUE(logged(QStringLiteral("Вызван {\"id\":\"screen-9\"")));

    const ServiceTerminals &restored = restart();
    ASSERT_TRUE(restored.connectData());
    EXPECT_EQ(restored.connectData()->id(), QStringLiteral("screen-9"));
    // Only the password is lost over a restart. The broker user beside it comes back, so the rest
    // of the broker settings was stored.
    EXPECT_EQ(restored.connectData()->rabbitMqConfig().password(), QString());
    EXPECT_EQ(restored.connectData()->rabbitMqConfig().user(), QStringLiteral("screen"));

    service<ServiceTerminals>().setData(std::nullopt);
    // Setting no answer removes the key itself instead of leaving an empty string behind.
    EXPECT_FALSE(service<ToolsStorage>().getStringNullable(ServiceTerminals::keyStorage));
    EXPECT_TRUE(logged(QStringLiteral("Вызван null")));
}

// The PIN guards the staff screens: anyone who can read the settings file must not learn it.
TEST_F(ServiceTerminalsTest, TheSettingsPinRestsInTheCredentialStoreNeverInThePlainSettings)
{
    ToolsStorage &storage = service<ToolsStorage>();
    service<ServiceTerminals>().setData(connectResponse());
    const QString stored = storage.getString(ServiceTerminals::keyStorage);
    EXPECT_FALSE(stored.contains(QStringLiteral("settings_pin"))) << qPrintable(stored);
    // The timeout is still there, so the PIN alone was cut out and not the config around it.
    EXPECT_TRUE(stored.contains(QStringLiteral("\"session_timeout_minutes\":240")));
    EXPECT_EQ(credentials->secrets.value(ServiceTerminals::keySettingsPin), QStringLiteral("0000"));
    EXPECT_EQ(restart().getSettingsPin(), QStringLiteral("0000"));

    // An earlier version kept the PIN in the plain settings: the first start moves it.
    credentials->secrets.clear();
    // With the fake emptied, this JSON is the only place the new service can get 0000 from.
    storage.putString(ServiceTerminals::keyStorage,
                      QString::fromStdString(connectResponse().toJson().dump()));
    EXPECT_EQ(restart().getSettingsPin(), QStringLiteral("0000"));
    EXPECT_FALSE(
        storage.getString(ServiceTerminals::keyStorage).contains(QStringLiteral("settings_pin")));
    EXPECT_EQ(credentials->secrets.value(ServiceTerminals::keySettingsPin), QStringLiteral("0000"));

    // Unbinding forgets it with the answer: the deployment's fallback applies again.
    service<ServiceTerminals>().clear();
    EXPECT_FALSE(credentials->secrets.contains(ServiceTerminals::keySettingsPin));
    EXPECT_EQ(restart().getSettingsPin(), QStringLiteral("2468"));
}

TEST_F(ServiceTerminalsTest, UnreadableStoredAnswerIsDroppedAtStart)
{
    // Well-formed JSON, but the id is a number where a string is needed, so the failure comes from
    // reading the model and not from the parser.
    service<ToolsStorage>().putString(ServiceTerminals::keyStorage, QStringLiteral("{\"id\": 5}"));
    EXPECT_FALSE(restart().connectData());
    EXPECT_FALSE(service<ToolsStorage>().getStringNullable(ServiceTerminals::keyStorage));
}

TEST_F(ServiceTerminalsTest, ConfigUpdateChangesThePinInMemoryUntilTheNextStart)
{
    ServiceTerminals &terminals = service<ServiceTerminals>();
    EXPECT_EQ(terminals.getSettingsPin(), QStringLiteral("2468"));
    // Without a connect answer there is nothing to update: the call creates none, and 1111 is not
    // kept for later.
    terminals.updateConfig(TerminalConfigData(std::nullopt, QStringLiteral("1111")));
    EXPECT_FALSE(terminals.connectData());
    EXPECT_EQ(terminals.getSettingsPin(), QStringLiteral("2468"));

    terminals.setData(connectResponse());
    EXPECT_EQ(terminals.getSettingsPin(), QStringLiteral("0000"));
    terminals.updateConfig(TerminalConfigData(15, QStringLiteral("1111")));
    EXPECT_EQ(terminals.getSettingsPin(), QStringLiteral("1111"));
    EXPECT_EQ(terminals.connectData()->id(), QStringLiteral("screen-9"));
    // The update was never written, so the stored 0000 returns.
    EXPECT_EQ(restart().getSettingsPin(), QStringLiteral("0000"));

    service<ServiceTerminals>().updateConfig(TerminalConfigData(15, std::nullopt));
    // An update without a PIN takes the current one away: the result is the fallback 2468, not the
    // earlier 0000.
    EXPECT_EQ(service<ServiceTerminals>().getSettingsPin(), QStringLiteral("2468"));
}

TEST_F(ServiceTerminalsTest, NotOperationalWithoutAnActiveConsumerEvenWithAContext)
{
    ServiceTerminals &terminals = service<ServiceTerminals>();
    terminals.setData(connectResponse());
    service<ServiceAppContext>().setContext(AppContext::fromJson(fixtureJson("app_context.json")));
    EXPECT_FALSE(service<ServiceRabbit>().isConsuming());
    EXPECT_FALSE(terminals.isOperational());
}

TEST_F(ServiceTerminalsTest, SubscribedAtFollowsTheClockAndClearForgetsItAndTellsTheSupervision)
{
    ServiceTerminals &terminals = service<ServiceTerminals>();
    QSignalSpy cleared(&terminals, &ServiceTerminals::cleared);
    EXPECT_FALSE(terminals.subscribedAt());
    terminals.updateSubscribedAt();
    // Exact equality works because the manual clock does not move between the two calls.
    EXPECT_EQ(terminals.subscribedAt(), clock->now());
    terminals.clear();
    EXPECT_FALSE(terminals.subscribedAt());
    EXPECT_EQ(cleared.size(), 1);
}
