#include <gtest/gtest.h>

#include "app/api/payloads_rest_client.h"
#include "app/di.h"
#include "app/services/service_pairing.h"
#include "support/run_to_end.h"
#include "terminal_link_fixture.h"

namespace {

// Pairing an unpaired screen whose terminal backend hands out the test broker.
class ServicePairingLinkTest : public TerminalLinkTest
{
protected:
    void SetUp() override
    {
        TerminalLinkTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registry->registerSingleton<AlertPresenter>(alerts);
        // The pairing is made with the payload backend's client, which pairing by payload never
        // asks.
        registry->registerLazySingleton<PayloadsRestClient>(
            [] { return std::make_shared<PayloadsRestClient>(backendAccess(), QString()); });
        registry->registerLazySingleton<ServicePairing>([] { return makeServicePairing(); });
        service<ServicePayloads>().clear();
    }

    // Pairs with the fixture payload; fails the test when the pairing itself fails.
    void pair(ServicePairing::StillWanted isStillWanted = {})
    {
        ASSERT_NO_THROW(
            runToEnd(service<ServicePairing>().pair(
                         RootPayload::fromJson(fixtureJson("root_payload.json")), isStillWanted),
                     10s));
        ASSERT_TRUE(service<ServicePayloads>().rootPayload());
        ASSERT_EQ(backend->connects, 1);
        ASSERT_TRUE(service<ServiceRabbit>().isConsuming());
        ASSERT_TRUE(link().isWatchArmed());
    }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
};

} // namespace

TEST_F(ServicePairingLinkTest, PairingConnectsWatchesAndSubscribesInTheBackground)
{
    ASSERT_NO_FATAL_FAILURE(pair());
    // The subscription's first context makes the display work.
    ASSERT_TRUE(waitFor([] { return service<ServiceTerminals>().isOperational(); }));
    EXPECT_EQ(backend->subscribes, 1);
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(ServicePairingLinkTest, FailedSubscriptionIsLoggedAndShownAndThePairingStands)
{
    backend->subscribeStatus = 500;
    ASSERT_NO_FATAL_FAILURE(pair());
    ASSERT_TRUE(
        waitFor([this] { return logged(QStringLiteral("DialogConnect: subscribe не выполнен")); }));
    EXPECT_EQ(backend->subscribes, 1);
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown.constFirst().title, QStringLiteral("subscribe refused"));
    EXPECT_TRUE(service<ServicePayloads>().rootPayload());
    EXPECT_TRUE(link().isWatchArmed());
}

TEST_F(ServicePairingLinkTest, DialogClosedDuringTheConnectStartsNoSubscription)
{
    ASSERT_NO_FATAL_FAILURE(pair([] { return false; }));
    // Long enough for a started subscription to reach the backend.
    EXPECT_FALSE(waitFor([this] { return backend->subscribes > 0; }, 300ms));
}
