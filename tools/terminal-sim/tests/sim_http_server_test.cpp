/*
 * Sends real HTTP requests to the simulator's server and checks status codes and bodies, without a
 * broker. Each test gets its own SimHttpFixture and logs in where the endpoint needs a token.
 * Faults and tokens are changed directly on the fixture's members while the server runs, and the
 * next request shows the effect.
 */
#include <gtest/gtest.h>

#include "app/models/auth_data.h"
#include "app/models/payload/root_payload.h"
#include "app/models/tasks/task_data.h"
#include "sim_http_fixture.h"

namespace {

class SimHttpServerTest : public testing::Test
{
protected:
    SimHttpFixture sim;
};

const QString kScreen = QStringLiteral("0b5e6c1a-7f0e-4c55-9d1c-2a3b4c5d6e7f");

} // namespace

TEST_F(SimHttpServerTest, TokenCallAnswersAnAuthDataOnlyForTheRightPassword)
{
    const auto wrong =
        sim.send("POST", "/realms/master/protocol/openid-connect/token",
                 "grant_type=password&username=guest-screen-app&password=nope", false);
    EXPECT_EQ(wrong.status, 401);
    // The form has no credentials, yet the answer is 404 and not 401: an unknown realm is reported
    // as such.
    const auto otherRealm = sim.send("POST", "/realms/other/protocol/openid-connect/token",
                                     "grant_type=password", false);
    EXPECT_EQ(otherRealm.status, 404);
    const auto ok = sim.login();
    ASSERT_EQ(ok.status, 200);
    EXPECT_NO_THROW(AuthData::fromJson(ok.json));
}

TEST_F(SimHttpServerTest, PayloadNeedsATokenAndAKnownCode)
{
    // Sent before the login, so even the right code gets 401.
    EXPECT_EQ(sim.send("GET", "/api/v1/payload/" + SimHttpFixture::kCode).status, 401);
    ASSERT_EQ(sim.login().status, 200);
    EXPECT_EQ(sim.send("GET", "/api/v1/payload/000000").status, 404);
    const auto found = sim.send("GET", "/api/v1/payload/" + SimHttpFixture::kCode);
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(RootPayload::fromJson(found.json).payload().connection().terminalId(),
              SimHttpFixture::kPluginTerminal);
}

TEST_F(SimHttpServerTest, SubscribeTaskIsCreatedOnThePluginAndQueriedUntilSettled)
{
    ASSERT_EQ(sim.login().status, 200);
    const QByteArray body = QByteArray::fromStdString(
        TaskData(TaskData::kMethodSubscribe, 60,
                 TaskPayload(kScreen, QStringLiteral("pc"), QStringLiteral("guest-screen-app")))
            .toJson()
            .dump());
    // The same body goes to both terminals, so only the terminal id in the path can cause the 404.
    EXPECT_EQ(
        sim.send("POST", "/api/v1/terminals/someone-else/components/iiko-front-plugin/tasks", body)
            .status,
        404);
    const auto created = sim.send("POST",
                                  "/api/v1/terminals/" + SimHttpFixture::kPluginTerminal +
                                      "/components/iiko-front-plugin/tasks",
                                  body);
    ASSERT_EQ(created.status, 200);
    const TaskResponse task = TaskResponse::fromJson(created.json);
    // The create call answers while the task is still open; the fixture's delay of 20 ms has to
    // pass before the polling below sees it completed.
    EXPECT_EQ(task.status(), 0);
    ASSERT_TRUE(waitFor([&] {
        return TaskResponse::fromJson(sim.send("GET", "/api/v1/tasks/" + task.id()).json)
            .isCompleted();
    }));
    EXPECT_EQ(sim.send("GET", "/api/v1/tasks/unknown").status, 404);
}

TEST_F(SimHttpServerTest, ConnectWithoutABrokerAnswers503)
{
    ASSERT_EQ(sim.login().status, 200);
    // The fixture's default broker settings point at port 1, so declaring the queue fails.
    const auto reply =
        sim.send("PUT", "/api/v1/terminals/" + kScreen + "/components/guest-screen-app/connect",
                 R"({"attributes": []})");
    EXPECT_EQ(reply.status, 503);
    // A failed connect must not leave a screen registered on the link.
    EXPECT_FALSE(sim.link.hasScreen());
}

TEST_F(SimHttpServerTest, FaultSwitchesAnswer500Or503OrNothingPerEndpoint)
{
    // Set before the login, which still succeeds because the fault touches only the payload
    // endpoint.
    sim.faults.apply({{"endpoint", "payload"}, {"mode", "500"}});
    ASSERT_EQ(sim.login().status, 200);
    EXPECT_EQ(sim.send("GET", "/api/v1/payload/" + SimHttpFixture::kCode).status, 500);
    EXPECT_EQ(sim.send("GET", "/api/v1/tasks/unknown").status, 404) << "other endpoints unaffected";

    sim.faults.apply({{"endpoint", "auth"}, {"mode", "503"}});
    EXPECT_EQ(sim.login().status, 503);

    sim.faults.apply({{"endpoint", "auth"}, {"mode", "timeout"}});
    // The server holds the request, so the client gives up after 300 ms with a network error and
    // no status.
    const auto held = sim.send("POST", "/realms/master/protocol/openid-connect/token",
                               "grant_type=password", false, 300);
    EXPECT_EQ(held.status, 0);
    EXPECT_NE(held.error, QNetworkReply::NoError);

    sim.faults.apply({{"clear", true}});
    // The token of the first login is still in use: the 503 login did not replace it, and the held
    // call bypassed login().
    EXPECT_EQ(sim.send("GET", "/api/v1/payload/" + SimHttpFixture::kCode).status, 200);
}

TEST_F(SimHttpServerTest, RefusalFaultAnswers401AsALockedRealmDoes)
{
    sim.faults.apply({{"endpoint", "auth"}, {"mode", "401"}});
    // The credentials are right, so the 401 comes from the fault alone.
    const auto refused = sim.login();
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.json.value("error", ""), "invalid_grant");
    sim.faults.apply({{"endpoint", "auth"}, {"mode", "none"}});
    EXPECT_EQ(sim.login().status, 200);
}

// A client whose silence time-out is longer than the trickle interval never sees it end.
TEST_F(SimHttpServerTest, TrickleFaultSendsTheHeadersAndThenTheBodyAByteAtATime)
{
    ASSERT_EQ(sim.login().status, 200);
    sim.faults.apply({{"endpoint", "payload"}, {"mode", "trickle"}, {"interval_ms", 40}});
    QNetworkRequest request{QUrl(sim.url("/api/v1/payload/" + SimHttpFixture::kCode))};
    request.setRawHeader("Authorization", "Bearer " + sim.accessToken.toUtf8());
    // This limits the silence between bytes, not the whole transfer. A byte every 40 ms restarts
    // the 400 ms each time.
    request.setTransferTimeout(400);
    QNetworkReply *reply = sim.network.get(request);
    qint64 received = 0;
    qint64 total = -1;
    // The lambda writes to locals of this test, so the transfer is aborted below before they go
    // out of scope.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 now, qint64 all) {
        received = now;
        total = all;
    });
    // Ten bytes at 40 ms apart take about 400 ms, as long as the time-out itself, and the reply
    // must still be open then.
    EXPECT_TRUE(waitFor([&] { return received >= 10; }, std::chrono::seconds(5)));
    EXPECT_FALSE(reply->isFinished()) << "the silence time-out never fired";
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // Needs the full length from the headers; with an unknown length total would be -1.
    EXPECT_GT(total, received);
    reply->abort();
    reply->deleteLater();
}

TEST_F(SimHttpServerTest, ExpiredTokenGets401)
{
    // With a lifetime of 0 the expiry equals the time of issue, and authorizes() wants a later
    // one, so the token is refused at once.
    SimTokens shortLived(QStringLiteral("guest-screen-app"), SimHttpFixture::kPassword, 0);
    // Assigned into the existing member because the server was already built with it.
    sim.tokens = shortLived;
    ASSERT_EQ(sim.login().status, 200);
    EXPECT_EQ(sim.send("GET", "/api/v1/payload/" + SimHttpFixture::kCode).status, 401);
}
