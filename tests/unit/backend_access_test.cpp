/*
 * Drives the REST clients, ServiceAuth and Request against a local HTTP server to pin what happens
 * when a token is missing, stale or refused. A call answered with 401 leads to one token request;
 * on success the call is repeated with the new token, otherwise the caller gets the original 401.
 * ServiceAuth then keeps or forgets the token by the kind of failure, and after a refusal it
 * retries with growing pauses. Routes must be set before the calls, and handlers capture test
 * locals by reference, so those must outlive the requests.
 */
#include <nlohmann/json.hpp>

#include <QHttpServerRequest>
#include <QSignalSpy>

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/di.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "support/backend_fixture.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/recording_alert_presenter.h"
#include "support/run_to_end.h"
#include "support/tools/tools_progress_indicator.h"

namespace {

const QByteArray kPayload = QByteArray::fromStdString(fixtureText("root_payload.json"));

// Puts the requested id into the fixture answer, so a test with several calls can tell that each
// caller got its own result.
QByteArray taskAnswer(const QString &id)
{
    nlohmann::ordered_json task = fixtureJson("task_response.json");
    task["id"] = id.toStdString();
    return QByteArray::fromStdString(task.dump());
}

class BackendAccessTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Held by the fixture as well as the registry, so a test can read the alerts that the
        // application code showed.
        alerts = std::make_shared<RecordingAlertPresenter>();
        registry->registerSingleton<AlertPresenter>(alerts);
    }

    // The auth service under test, pausing `first` after a refusal, doubling up to `ceiling`.
    ServiceAuth &loginWithPauses(std::chrono::milliseconds first, std::chrono::milliseconds ceiling)
    {
        auto login = makeServiceAuth(first, ceiling);
        // ServiceAuth and TokenSource are two registrations of one object, and both must be
        // replaced together. Otherwise a refresh made through TokenSource would change a different
        // object from the one the test inspects.
        registry->unregister<ServiceAuth>();
        registry->registerSingleton<ServiceAuth>(login);
        registry->unregister<TokenSource>();
        registry->registerSingleton<TokenSource>(login);
        return *login;
    }

    // Sets the login directly, with no token request, so the counter still counts just what the
    // code under test sends.
    void holdToken(const QString &token)
    {
        service<ServiceAuth>().setAuthData(
            AuthData::fromJson(JsonParser::parse(tokenAnswer(token).toStdString())));
    }

    // Serves the token endpoint: each call hands out "fresh-<n>" or the given failure status.
    void serveTokens(int failureStatus = 0)
    {
        backend.server().route(
            "/auth/realms/master/protocol/openid-connect/token", QHttpServerRequest::Method::Post,
            [this, failureStatus](const QHttpServerRequest &request) {
                // Counted before answering, so the first token is "fresh-1" and the number in a
                // token tells which request produced it.
                ++tokenRequests;
                tokenRequestBodies.append(request.body());
                tokenRequestAuthorization.append(request.value("Authorization"));
                // Zero stands for success; other values are sent as the status of the answer.
                if (failureStatus)
                    return QHttpServerResponse(QByteArray("{}"),
                                               QHttpServerResponse::StatusCode(failureStatus));
                return QHttpServerResponse(tokenAnswer(QString("fresh-%1").arg(tokenRequests)));
            });
    }

    std::shared_ptr<RecordingAlertPresenter> alerts;
    int tokenRequests = 0;
    QList<QByteArray> tokenRequestBodies;
    QList<QByteArray> tokenRequestAuthorization;
};

} // namespace

TEST_F(BackendAccessTest, PayloadCallCarriesTheBearerTokenAndEscapesTheCode)
{
    holdToken("held-token");
    QByteArray authorization;
    QString path;
    backend.server().route("/payloads/api/v1/payload/<arg>",
                           [&](const QString &code, const QHttpServerRequest &request) {
                               authorization = request.value("Authorization");
                               // Taken fully encoded, because the decoded form would hide whether
                               // the code was escaped. An unescaped "?" in "A B?" would start the
                               // query and cut the code short.
                               path = request.url().path(QUrl::FullyEncoded);
                               Q_UNUSED(code)
                               return QHttpServerResponse(kPayload);
                           });
    const RootPayload payload = runToEnd(service<PayloadsRestClient>().getPayload("A B?"));
    EXPECT_EQ(payload.payload().connection().terminalId(), "plugin-7f3a");
    EXPECT_EQ(authorization, "Bearer held-token");
    EXPECT_EQ(path, "/payloads/api/v1/payload/A%20B%3F");
}

TEST_F(BackendAccessTest, TokenCallSendsAFormWithoutAuthorizationAndNeverLogsThePassword)
{
    serveTokens();
    runToEnd(service<ServiceAuth>().getNewToken(false));
    ASSERT_EQ(tokenRequests, 1);
    EXPECT_EQ(tokenRequestBodies.front(), "grant_type=password&client_id=services-cli&username="
                                          "guest-screen-app&password=test-password");
    // The login request carries its credentials in the form body and must not send a bearer token
    // as well.
    EXPECT_TRUE(tokenRequestAuthorization.front().isEmpty());
    EXPECT_EQ(service<ServiceAuth>().accessToken(), "fresh-1");
    EXPECT_FALSE(logged("test-password"));
    EXPECT_FALSE(logged("fresh-1"));
    // Shows that the answer was in fact logged with its token masked. Without this, the two checks
    // above would also pass if nothing had been logged.
    EXPECT_TRUE(logged("Вызван {\"access_token\":\"***\""));
}

TEST_F(BackendAccessTest, OneRefreshForConcurrentExpiredLoginsAndBothCallersGetTheRepeatedAnswer)
{
    holdToken("stale");
    serveTokens();
    QList<QByteArray> seenAuthorization;
    backend.server().route(
        "/terminals/api/v1/tasks/<arg>", [&](const QString &id, const QHttpServerRequest &request) {
            seenAuthorization.append(request.value("Authorization"));
            // Refuses by token and not by call count, so the order in which the two calls and
            // their repeats arrive does not matter.
            if (request.value("Authorization") == "Bearer stale")
                return QHttpServerResponse(QByteArray("{}"),
                                           QHttpServerResponse::StatusCode::Unauthorized);
            return QHttpServerResponse(taskAnswer(id));
        });
    // Both calls are under way before either is awaited.
    QCoro::Task<TaskResponse> first = service<TerminalsRestClient>().getTask("a");
    // A QCoro task starts running when it is created, so this call begins while the first is still
    // unanswered and both go out with the stale token.
    QCoro::Task<TaskResponse> second = service<TerminalsRestClient>().getTask("b");
    EXPECT_EQ(runToEnd(std::move(first)).id(), "a");
    EXPECT_EQ(runToEnd(std::move(second)).id(), "b");
    // The second refusal must join the refresh already under way. Two separate refreshes would
    // make this count 2 and hand the callers different tokens.
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_EQ(seenAuthorization.count("Bearer fresh-1"), 2);
}

TEST_F(BackendAccessTest, FailedRefreshForgetsTheLoginOnlyWhenTheAuthBackendRefusesIt)
{
    const struct
    {
        int refreshStatus;
        bool keepsLogin;
    } cases[] = {{401, false}, {500, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refreshStatus);
        // Rebuilds the server in the same storage, which drops the routes of the previous round;
        // they would otherwise stay beside the new ones. The same port is opened again, so the
        // addresses the clients use remain valid.
        backend.server().~QHttpServer();
        new (&backend.server()) QHttpServer;
        ASSERT_TRUE(backend.server().listen(QHostAddress::LocalHost, backend.port()));
        holdToken("stale");
        serveTokens(c.refreshStatus);
        backend.server().route("/terminals/api/v1/tasks/<arg>", [](const QString &) {
            return QHttpServerResponse(QByteArray("{}"),
                                       QHttpServerResponse::StatusCode::Unauthorized);
        });
        // Stays empty if the call succeeds, and becomes 0 for a failure without a response, so
        // neither can be mistaken for the expected 401.
        std::optional<int> status;
        try {
            runToEnd(service<TerminalsRestClient>().getTask("x"));
        } catch (const HttpFailure &failure) {
            status = failure.response() ? failure.response()->statusCode : 0;
        }
        // The caller sees the 401 of its own call, even in the round where the token request
        // failed with 500.
        EXPECT_EQ(status, 401);
        EXPECT_EQ(service<ServiceAuth>().isContainsToken(), c.keepsLogin);
    }
}

TEST_F(BackendAccessTest, EmptyAnswerIsANetworkErrorAndTheAlertSaysConnectionFailed)
{
    // The status is a success but the body is empty, which has to count as a failed connection and
    // not as an empty payload.
    backend.server().route("/payloads/api/v1/payload/<arg>",
                           [](const QString &) { return QHttpServerResponse(QByteArray()); });
    Request<RootPayload> request(requestContext(),
                                 [] { return service<PayloadsRestClient>().getPayload("1"); });
    const ResponseDetails<RootPayload> details = runToEnd(request.send());
    ASSERT_TRUE(details.networkError.has_value());
    // Waits for the alert, since it may be shown after send() has finished.
    ASSERT_TRUE(waitFor([&] { return alerts->shown.size() == 1; }));
    EXPECT_EQ(alerts->shown.front().title, "Не удалось подключиться к интернету");
    EXPECT_TRUE(alerts->shown.front().isError);
    EXPECT_TRUE(alerts->shown.front().debugMessage.contains("no body"));
}

TEST_F(BackendAccessTest, TimeoutIsANetworkErrorCarryingTheClientsText)
{
    // Keeps the responders unanswered after the handler returns, so the connection stays open and
    // the call ends by the timeout of the client.
    std::vector<std::shared_ptr<QHttpServerResponder>> hanging;
    backend.server().route(
        "/payloads/api/v1/payload/<arg>",
        [&](const QString &, const QHttpServerRequest &, QHttpServerResponder &&r) {
            hanging.push_back(std::make_shared<QHttpServerResponder>(std::move(r)));
        });
    Request<RootPayload> request(requestContext(),
                                 [] { return service<PayloadsRestClient>().getPayload("1"); });
    const ResponseDetails<RootPayload> details = runToEnd(request.send());
    ASSERT_TRUE(details.networkError.has_value());
    EXPECT_TRUE(request.debugMessage().contains("timeout")) << qPrintable(request.debugMessage());
}

TEST_F(BackendAccessTest, NotFoundReachesTheSpecificExecutorAndServerErrorTheDefaultAlert)
{
    backend.server().route("/payloads/api/v1/payload/<arg>", [](const QString &code) {
        if (code == "404")
            return QHttpServerResponse(QByteArray(R"({"detail":"нет такого кода"})"),
                                       QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(QByteArray(R"({"error":"  ","detail":"База недоступна"})"),
                                   QHttpServerResponse::StatusCode::InternalServerError);
    });
    for (const QString code : {"404", "500"}) {
        // The code is captured by value, so the call does not depend on the loop variable.
        Request<RootPayload> request(
            requestContext(), [code] { return service<PayloadsRestClient>().getPayload(code); });
        QString specific;
        // Registered for 404 alone. The round with 500 must pass it by and reach the default
        // alert.
        request.onErrorApi([&](const RequestException &) { specific = "404 executor"; }, 404);
        runToEnd(request.send());
        if (code == "404")
            EXPECT_EQ(specific, "404 executor");
        else
            EXPECT_TRUE(specific.isEmpty());
    }
    // One alert after both rounds: the 404 was handled by its executor and added none of its own.
    ASSERT_TRUE(waitFor([&] { return alerts->shown.size() == 1; }));
    // The "error" field holds nothing but spaces, so the title has to come from "detail".
    EXPECT_EQ(alerts->shown.front().title, "База недоступна");
}

// A refused login is the same on every screen of a maker: pairing anew could not mend it, so the
// pairing stays, the token goes, staff are told and the auth service logs in again later. An auth
// backend that is down or failing is waited out with the token kept.
TEST_F(BackendAccessTest, RefusedLoginForgetsOnlyTheTokenAndTellsStaff)
{
    const struct
    {
        int refreshStatus; // 0: the auth backend does not answer in time
        bool refused;
    } cases[] = {{0, false}, {500, false}, {503, false}, {400, true}, {401, true}};
    // With pauses of an hour, no automatic login can happen during the test, so the pending state
    // can be checked without a race.
    loginWithPauses(std::chrono::hours(1), std::chrono::hours(1));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refreshStatus);
        backend.server().~QHttpServer();
        new (&backend.server()) QHttpServer;
        ASSERT_TRUE(backend.server().listen(QHostAddress::LocalHost, backend.port()));
        // The alerts belong to the fixture and would otherwise carry over from the previous round.
        alerts->shown.clear();
        holdToken("stale");
        service<ServicePayloads>().setData(
            RootPayload::fromJson(JsonParser::parse(kPayload.toStdString())));
        std::vector<std::shared_ptr<QHttpServerResponder>> hanging;
        bool authBackendBack = false;
        backend.server().route(
            "/auth/realms/master/protocol/openid-connect/token", QHttpServerRequest::Method::Post,
            [&](const QHttpServerRequest &, QHttpServerResponder &&responder) {
                ++tokenRequests;
                // Checked first, so one route serves both halves of a round: it fails until the
                // flag is set and then hands out a token.
                if (authBackendBack)
                    responder.write(tokenAnswer("fresh"), "application/json");
                else if (c.refreshStatus == 0)
                    hanging.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
                else
                    responder.write(QByteArray(R"({"error":"invalid_grant"})"), "application/json",
                                    QHttpServerResponder::StatusCode(c.refreshStatus));
            });
        backend.server().route("/payloads/api/v1/payload/<arg>",
                               [](const QString &, const QHttpServerRequest &request) {
                                   if (request.value("Authorization") != "Bearer fresh")
                                       return QHttpServerResponse(
                                           QByteArray("{}"),
                                           QHttpServerResponse::StatusCode::Unauthorized);
                                   return QHttpServerResponse(kPayload);
                               });

        Request<RootPayload> request(requestContext(),
                                     [] { return service<PayloadsRestClient>().getPayload("1"); });
        const ResponseDetails<RootPayload> details = runToEnd(request.send());
        ASSERT_TRUE(details.apiError.has_value());
        // This is the answer to the payload call; the status of the failed login does not replace
        // it.
        EXPECT_EQ(details.apiError->response().statusCode, 401);
        // The stored payload is the pairing, and it must survive in the refused rounds as well as
        // the others.
        EXPECT_TRUE(service<ServicePayloads>().rootPayload().has_value());
        EXPECT_EQ(service<ServiceAuth>().isContainsToken(), !c.refused);
        // A repeat login is planned for 400 and 401 alone. After a timeout, 500 or 503 the token
        // is kept, so the next call can refresh it by itself.
        EXPECT_EQ(service<ServiceAuth>().isReloginPending(), c.refused);
        if (c.refused) {
            ASSERT_TRUE(waitFor([&] { return !alerts->shown.isEmpty(); }));
            EXPECT_EQ(alerts->shown.front().title, "Не удалось войти в аккаунт");
            // After a refusal the service waits out its pause of an hour, so the recovery below
            // applies just to the rounds that kept the token.
            continue;
        }
        // The next call, once the auth backend is back, gets through.
        for (const auto &alert : std::as_const(alerts->shown))
            EXPECT_NE(alert.title, "Не удалось войти в аккаунт");
        authBackendBack = true;
        Request<RootPayload> next(requestContext(),
                                  [] { return service<PayloadsRestClient>().getPayload("1"); });
        EXPECT_TRUE(runToEnd(next.send()).response.has_value());
    }
}

// A token forgotten because the auth backend could not place the request (404, 422) is no
// refusal: the next call logs in afresh instead of passing every later 401 on.
TEST_F(BackendAccessTest, ForgottenTokenMeansAFreshLoginOnTheNextCall)
{
    for (const int refreshStatus : {404, 422}) {
        SCOPED_TRACE(refreshStatus);
        backend.server().~QHttpServer();
        new (&backend.server()) QHttpServer;
        ASSERT_TRUE(backend.server().listen(QHostAddress::LocalHost, backend.port()));
        // Reset because the counter lives in the fixture, and the check for 2 requests is made per
        // round.
        tokenRequests = 0;
        holdToken("stale");
        // Holds one failure, used up by the first token request; later requests find the list
        // empty and get a token.
        QList<int> failures{refreshStatus};
        backend.server().route("/auth/realms/master/protocol/openid-connect/token",
                               QHttpServerRequest::Method::Post, [&] {
                                   ++tokenRequests;
                                   if (!failures.isEmpty())
                                       return jsonResponse("{}", failures.takeFirst());
                                   return jsonResponse(tokenAnswer("fresh"));
                               });
        backend.server().route("/terminals/api/v1/tasks/<arg>",
                               [](const QString &id, const QHttpServerRequest &request) {
                                   if (request.value("Authorization") != "Bearer fresh")
                                       return jsonResponse("{}", 401);
                                   return jsonResponse(taskAnswer(id));
                               });
        EXPECT_THROW(runToEnd(service<TerminalsRestClient>().getTask("a")), HttpFailure);
        EXPECT_FALSE(service<ServiceAuth>().isContainsToken());
        // The token is gone but no pause is running. This is what sets 404 and 422 apart from a
        // refusal, where calls would fail until the pause ends.
        EXPECT_FALSE(service<ServiceAuth>().isReloginPending());
        EXPECT_EQ(runToEnd(service<TerminalsRestClient>().getTask("b")).id(), "b");
        // One request failed for task "a" and one succeeded for task "b", so the failure was not
        // repeated within the first call.
        EXPECT_EQ(tokenRequests, 2);
    }
}

namespace {

// Adds a token endpoint that recovers after a set number of refusals, for tests that follow a
// refused login over time.
class ReloginTest : public BackendAccessTest
{
protected:
    // The token endpoint refuses `refusals` times, then hands out "fresh-<n>"; the payload
    // backend takes only a fresh token.
    void serve(int refusals)
    {
        backend.server().route("/auth/realms/master/protocol/openid-connect/token",
                               QHttpServerRequest::Method::Post, [this, refusals] {
                                   ++tokenRequests;
                                   // With 4 refusals, requests 1 to 4 get 401 and the fifth gets
                                   // "fresh-5".
                                   if (tokenRequests <= refusals)
                                       return jsonResponse(R"({"error":"invalid_grant"})", 401);
                                   return jsonResponse(
                                       tokenAnswer(QString("fresh-%1").arg(tokenRequests)));
                               });
        backend.server().route("/payloads/api/v1/payload/<arg>",
                               [](const QString &, const QHttpServerRequest &request) {
                                   if (!request.value("Authorization").startsWith("Bearer fresh"))
                                       return jsonResponse("{}", 401);
                                   return jsonResponse(kPayload);
                               });
    }

    // Sends the payload call as a new Request each time, so no result of an earlier call is
    // carried over.
    ResponseDetails<RootPayload> fetchPayload()
    {
        Request<RootPayload> request(
            requestContext(), [] { return service<PayloadsRestClient>().getPayload("1"); }, true,
            false);
        return runToEnd(request.send());
    }
};

} // namespace

TEST_F(ReloginTest, RefusedLoginIsTriedAgainWithDoublingPausesUpToTheCeiling)
{
    // Short pauses keep the test quick: 20, 40, 80 and 80 ms add up to 220 ms, far below the 5
    // seconds allowed for the signal.
    ServiceAuth &login =
        loginWithPauses(std::chrono::milliseconds(20), std::chrono::milliseconds(80));
    QSignalSpy restored(&login, &ServiceAuth::loginRestored);
    // The payload call causes the first refused login and the pause of 20 ms. Refusals 2 to 4 are
    // followed by 40, 80 and again 80 ms, as doubling to 160 would pass the ceiling, and request 5
    // succeeds.
    serve(4);
    holdToken("stale");
    ASSERT_TRUE(fetchPayload().apiError.has_value());
    ASSERT_TRUE(restored.wait(5000));
    EXPECT_EQ(tokenRequests, 5);
    EXPECT_EQ(login.accessToken(), "fresh-5");
    EXPECT_FALSE(login.isReloginPending());
    // One log line is written per pause, in seconds, so four refusals give four lines and 20 ms
    // reads as 0.02.
    const QStringList pauses = loggedMessages().filter("delaySec[");
    ASSERT_EQ(pauses.size(), 4) << qPrintable(pauses.join('\n'));
    EXPECT_TRUE(pauses[0].contains("Auth: вход отклонён, токен забыт, привязка сохранена, "
                                   "повторный вход через delaySec[0.02]"))
        << qPrintable(pauses[0]);
    int step = 0;
    for (const char *delay : {"delaySec[0.04]", "delaySec[0.08]", "delaySec[0.08]"}) {
        // Increased before use, so the loop starts at the second line. The first has its own
        // wording, for the moment the login was refused, and is checked above.
        const QString &line = pauses[++step];
        EXPECT_TRUE(line.contains("Auth: повторный вход не удался, следующая попытка через " +
                                  QString::fromLatin1(delay)))
            << qPrintable(line);
    }
    EXPECT_TRUE(fetchPayload().response.has_value());
    // Still one signal after a successful call, so listeners are not told again that the login is
    // back.
    EXPECT_EQ(restored.size(), 1);
}

TEST_F(ReloginTest, WhileARefusalIsWaitedOutCallsFailWithoutKnockingAndAStaffLoginEndsTheWait)
{
    ServiceAuth &login = loginWithPauses(std::chrono::hours(1), std::chrono::hours(1));
    QSignalSpy restored(&login, &ServiceAuth::loginRestored);
    // A single refusal, so the next token request would succeed. If the waiting call below knocked
    // on the endpoint, it would get a payload and the test would notice.
    serve(1);
    holdToken("stale");
    ASSERT_TRUE(fetchPayload().apiError.has_value());
    ASSERT_TRUE(login.isReloginPending());
    const ResponseDetails<RootPayload> meanwhile = fetchPayload();
    ASSERT_TRUE(meanwhile.apiError.has_value());
    EXPECT_EQ(meanwhile.apiError->response().statusCode, 401);
    // The count has not moved since the refusal: the call in between failed with its 401 without
    // asking for a token.
    EXPECT_EQ(tokenRequests, 1);

    // Shown, as on a screen, so the test can wait for the staff login's progress to go.
    service<ToolsProgressIndicator>().setHostReady(true);
    runToEnd(login.getNewToken(true));
    EXPECT_FALSE(login.isReloginPending());
    // A login by staff sends the same signal as an automatic one, so listeners recover either way.
    EXPECT_EQ(restored.size(), 1);
    EXPECT_TRUE(fetchPayload().response.has_value());
    // The staff login's progress goes away after its delay; nothing may wait past the test.
    EXPECT_TRUE(waitFor([] { return !service<ToolsProgressIndicator>().isShown(); }));
}
