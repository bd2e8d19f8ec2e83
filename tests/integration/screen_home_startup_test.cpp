/*
 * Drives the home screen's start-up check through its outcomes: no pairing, a working link, and a
 * failed token, connect or subscribe. Each test bends one backend through a status field or clears
 * stored state, runs `checkConfig`, then compares request counters, alerts, log lines and the
 * watch. The fixture begins with a stored token, so a token request happens only after a test
 * clears ServiceAuth.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include "app/api/auth_rest_client.h"
#include "app/services/screen_home_startup.h"
#include "support/backend_fixture.h"
#include "terminal_link_fixture.h"

namespace {

// The home screen's start-up on a paired screen that holds a token, with the auth backend
// played by its own loopback server.
class ScreenHomeStartupTest : public TerminalLinkTest
{
protected:
    void SetUp() override
    {
        TerminalLinkTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registry->registerSingleton<AlertPresenter>(alerts);
        // The handler reads `tokenStatus` on each request, so a test can break the backend and
        // repair it later without a new route.
        auth.server().route(
            QStringLiteral("/auth/realms/master/protocol/openid-connect/token"),
            QHttpServerRequest::Method::Post, [this] {
                // Counted before the status is looked at, so refused requests are included.
                ++tokenRequests;
                // The hook runs before the answer is built, while the start-up still waits for its
                // token.
                if (onTokenRequest)
                    onTokenRequest();
                if (tokenStatus != 200)
                    return QHttpServerResponse(QByteArray("{}"),
                                               QHttpServerResponse::StatusCode(tokenStatus));
                return QHttpServerResponse(BackendTest::tokenAnswer(QStringLiteral("fresh")));
            });
        // The stored token is named "held" and the served one "fresh", so a test can tell which of
        // them is in use.
        service<ServiceAuth>().setAuthData(AuthData::fromJson(
            nlohmann::ordered_json::parse(BackendTest::tokenAnswer(QStringLiteral("held")))));
        // Built last, after the alert presenter and the token are in place. The callback records
        // the dialog's flag instead of opening anything.
        startup = std::make_unique<ScreenHomeStartup>(
            screenHomeStartupCollaborators(),
            [this](bool isCancelable) { connectDialogs.append(isCancelable); });
    }

    void registerLogin(Registry &r) override
    {
        // The URL is fixed at registration, while the client itself is built on first use. `auth`
        // is a fixture member and so exists before SetUp runs.
        r.registerLazySingleton<AuthRestClient>([url = auth.url(QStringLiteral("/auth"))] {
            return std::make_shared<AuthRestClient>(service<QNetworkAccessManager>(), url);
        });
        r.registerLazySingleton<ServiceAuth>([] { return makeServiceAuth(); });
    }

    // Callers wrap this in ASSERT_NO_FATAL_FAILURE as well, because a fatal assertion ends only
    // the function it is in.
    void checkConfig() { ASSERT_NO_FATAL_FAILURE(await(startup->checkConfig())); }

    // The one alert shown: the start-up's retry alert.
    const AlertSpec &retryAlert() const
    {
        EXPECT_EQ(alerts->shown.size(), 1);
        const AlertSpec &alert = alerts->shown.first();
        EXPECT_TRUE(alert.isError);
        EXPECT_FALSE(alert.isCancelable);
        EXPECT_EQ(alert.autoTapButtonAfter, AlertSpec::kErrorRetryAutoTap);
        EXPECT_TRUE(alert.onButtonTap);
        return alert;
    }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    LoopbackHttpServer auth;
    int tokenStatus = 200;
    int tokenRequests = 0;
    std::function<void()> onTokenRequest;
    // One entry for each dialog opened, holding whether it may be cancelled.
    QList<bool> connectDialogs;
    // Held by pointer so that a test can destroy the start-up while its coroutine is still
    // running.
    std::unique_ptr<ScreenHomeStartup> startup;
};

} // namespace

TEST_F(ScreenHomeStartupTest, UnpairedScreenOpensTheConnectDialogThatCannotBeDismissed)
{
    // Payload and token are both removed. The zero counters below show that the check stops at the
    // dialog and asks no backend for anything.
    service<ServicePayloads>().clear();
    service<ServiceAuth>().clear();
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    EXPECT_EQ(connectDialogs, QList<bool>{false});
    EXPECT_EQ(tokenRequests, 0);
    EXPECT_EQ(backend->connects, 0);
    EXPECT_EQ(backend->subscribes, 0);
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(ScreenHomeStartupTest, PairedScreenConnectsWatchesAndSubscribesOnceThenSkips)
{
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    // The held token is enough, so the auth backend is not asked.
    EXPECT_EQ(tokenRequests, 0);
    EXPECT_EQ(backend->connects, 1);
    EXPECT_EQ(backend->subscribes, 1);
    EXPECT_TRUE(link().isWatchArmed());
    EXPECT_TRUE(service<ServiceTerminals>().isOperational());
    EXPECT_TRUE(connectDialogs.isEmpty());
    EXPECT_TRUE(alerts->shown.isEmpty());

    // A second run on a working link changes nothing.
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    // The counters are totals, so an unchanged 1 means that the second run sent no request.
    EXPECT_EQ(backend->connects, 1);
    EXPECT_EQ(backend->subscribes, 1);
}

TEST_F(ScreenHomeStartupTest, FailedTokenShowsTheRetryAlertWhoseRetryBringsTheLinkUp)
{
    // Without a stored token the start-up has to ask the auth backend, which now answers 500.
    service<ServiceAuth>().clear();
    tokenStatus = 500;
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_TRUE(logged(QStringLiteral("Failed get new token")));
    EXPECT_EQ(backend->connects, 0);
    // Copied, because `retryAlert` returns a reference into `shown`, a list that the retry could
    // still change.
    const AlertSpec alert = retryAlert();
    EXPECT_FALSE(alert.debugMessage.isEmpty());

    // The alert presses its own button later; by then the auth backend works again.
    tokenStatus = 200;
    alert.onButtonTap();
    // The button callback returns nothing to await, so the retry's end is seen through the
    // terminal becoming operational.
    ASSERT_TRUE(waitFor([&] { return service<ServiceTerminals>().isOperational(); }));
    // Two requests: the one refused with 500 and the retry's successful one.
    EXPECT_EQ(tokenRequests, 2);
    EXPECT_EQ(service<ServiceAuth>().accessToken(), QStringLiteral("fresh"));
    EXPECT_EQ(backend->connects, 1);
    EXPECT_EQ(alerts->shown.size(), 1);
}

TEST_F(ScreenHomeStartupTest, FailedTokenWhileUpdatesAlreadyArriveShowsNoAlertAndRestartsTheWatch)
{
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    ASSERT_TRUE(service<ServiceTerminals>().isOperational());
    // Stopped so that the armed watch checked at the end can only come from the second run.
    link().stopWatch();
    // Start again without a stored context; the next context arrives while the token request
    // is on its way, and the token request fails.
    const std::optional<AppContext> context = service<ServiceAppContext>().payload();
    // The context is saved above before this clears it, because the token hook puts the same one
    // back in the middle of the run.
    service<ServiceAppContext>().clear();
    service<ServiceAuth>().clear();
    tokenStatus = 503;
    onTokenRequest = [&] { service<ServiceAppContext>().setContext(*context); };

    ASSERT_NO_FATAL_FAILURE(checkConfig());
    EXPECT_TRUE(logged(QStringLiteral("Failed get new token")));
    EXPECT_TRUE(logged(
        QStringLiteral("checkConfig: контекст уже обновляется, bootstrap-ошибку пропускаем")));
    EXPECT_TRUE(link().isWatchArmed());
    EXPECT_TRUE(alerts->shown.isEmpty());
    // Still the 1 from the first run: the second never got as far as a connect.
    EXPECT_EQ(backend->connects, 1);
}

TEST_F(ScreenHomeStartupTest, FailedConnectShowsTheRetryAlertAndNeitherWatchesNorSubscribes)
{
    backend->connectStatus = 500;
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    EXPECT_TRUE(logged(QStringLiteral("Failed connect to terminals")));
    EXPECT_EQ(backend->subscribes, 0);
    EXPECT_FALSE(link().isWatchArmed());
    ASSERT_NO_FATAL_FAILURE(retryAlert());
}

TEST_F(ScreenHomeStartupTest, FailedSubscribeWithTheListenerConsumingShowsNoAlertAndKeepsTheWatch)
{
    backend->subscribeStatus = 500;
    ASSERT_NO_FATAL_FAILURE(checkConfig());
    // The connect succeeded and brought the listener up; only the subscribe was refused. That is
    // why the link counts as alive although the terminal is not operational.
    ASSERT_TRUE(service<ServiceRabbit>().isConsuming());
    EXPECT_FALSE(service<ServiceTerminals>().isOperational());
    EXPECT_TRUE(logged(QStringLiteral("Failed subscribe to updates")));
    EXPECT_TRUE(
        logged(QStringLiteral("checkConfig: subscribe не удался, но Rabbit жив — watch активен")));
    EXPECT_TRUE(link().isWatchArmed());
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(ScreenHomeStartupTest, ScreenGoneDuringTheConnectShowsNothing)
{
    backend->connectStatus = 500;
    // Started with `run` instead of the awaiting helper, because the start-up must be destroyed
    // before the coroutine ends.
    const auto outcome = run(startup->checkConfig());
    startup.reset();
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    // The coroutine has to finish normally after its owner is gone. The log line below proves that
    // the connect failure was reached, so the missing alert is not just a run that stopped early.
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(logged(QStringLiteral("Failed connect to terminals")));
    EXPECT_TRUE(alerts->shown.isEmpty());
}
