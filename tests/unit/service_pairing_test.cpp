/*
 * Runs ServicePairing against an HTTP server scripted by the fixture and checks what each step of
 * pairing requests, stores and shows. The routes record a request before answering it, so a test
 * prepares the token state, runs lookUp, pair or unbind, and then compares the recorded requests,
 * the alerts and the state left in the services. A table covers the outcomes of lookUp, while
 * separate tests cover the payload's content, a cancelled lookup, a refused connect and unbinding.
 * The routes read the fixture's fields when a request arrives, so values set after SetUp still
 * count.
 */
#include <nlohmann/json.hpp>

#include <QHttpServerRequest>

#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "support/backend_fixture.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/recording_alert_presenter.h"
#include "support/run_to_end.h"
#include "support/tools/tools_progress_indicator.h"

namespace {

using Outcome = ServicePairing::Lookup::Outcome;

const QString kKnownCode = QStringLiteral("4711");
const QString kFailingCode = QStringLiteral("5000");

// The real pairing over the application's registrations. The payload backend knows one code
// and fails on another; the terminal backend refuses every connect, since a working one would
// need a broker.
class ServicePairingTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The test keeps the very object it registers, so an alert shown through AlertPresenter
        // can be read back from alerts->shown.
        registry->registerSingleton<AlertPresenter>(alerts);
        runToEnd(service<ServiceTerminals>().init());
        QHttpServer &server = backend.server();
        server.route(QStringLiteral("/auth/realms/master/protocol/openid-connect/token"),
                     QHttpServerRequest::Method::Post, [this] {
                         ++tokenRequests;
                         if (tokenStatus != 200)
                             return jsonResponse("{}", tokenStatus);
                         // The value differs from the one in holdToken, so a recorded
                         // Authorization header tells a fetched token from a held one.
                         return jsonResponse(tokenAnswer(QStringLiteral("fresh")));
                     });
        server.route(QStringLiteral("/payloads/api/v1/payload/<arg>"),
                     [this](const QString &code, const QHttpServerRequest &request) {
                         // Recorded ahead of the branches below, so a request for the failing or
                         // an unknown code is counted as well.
                         requestedCodes << code;
                         payloadAuthorization << request.value("Authorization");
                         if (code == kFailingCode)
                             return jsonResponse(R"({"error":"Сервис недоступен"})", 500);
                         if (code != kKnownCode)
                             return jsonResponse("{}", 404);
                         return jsonResponse(
                             QByteArray::fromStdString(fixtureText("root_payload.json")));
                     });
        server.route(QStringLiteral("/terminals/api/v1/terminals/<arg>/components/<arg>/connect"),
                     [this](const QString &, const QString &, const QHttpServerRequest &request) {
                         // The body is kept although the connect is refused, which lets a test see
                         // what had been put into the request.
                         connectBodies << request.body();
                         return jsonResponse(R"({"error":"Касса не найдена"})", 500);
                     });
        server.route(QStringLiteral("/terminals/api/v1/terminals/<arg>/components/<arg>/tasks"),
                     [this](const QString &, const QString &) {
                         // Counts attempts to listen for tasks; after a refused connect it has to
                         // stay at zero.
                         ++subscribes;
                         return jsonResponse("{}", 500);
                     });
    }

    void TearDown() override
    {
        // The progress overlay hides after a short delay; those hides end before the registry.
        EXPECT_TRUE(waitFor([] { return service<ToolsProgressIndicator>().requests().empty(); }));
        BackendTest::TearDown();
    }

    // Puts a parsed token answer straight into ServiceAuth, without touching the token route, so
    // tokenRequests stays 0 and a lookup can go directly to the payload call.
    void holdToken()
    {
        service<ServiceAuth>().setAuthData(AuthData::fromJson(
            JsonParser::parse(tokenAnswer(QStringLiteral("held")).toStdString())));
    }

    static RootPayload payload() { return RootPayload::fromJson(fixtureJson("root_payload.json")); }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    // Status of the next token answer; anything but 200 makes the token route answer with an empty
    // object.
    int tokenStatus = 200;
    int tokenRequests = 0;
    QStringList requestedCodes;
    QList<QByteArray> payloadAuthorization;
    QList<QByteArray> connectBodies;
    int subscribes = 0;
};

// One row of the lookup table: the starting state, the code typed, and the outcome, request counts
// and alert expected from it.
struct LookupCase
{
    const char *name;
    bool isTokenHeld;
    int tokenStatus;
    QString code;
    Outcome outcome;
    int tokenRequests;
    int payloadRequests;
    // The title of the one alert shown, if any.
    std::optional<QString> alert;
};

class ServicePairingLookupTest : public ServicePairingTest,
                                 public ::testing::WithParamInterface<LookupCase>
{};

} // namespace

// Checks both the result and the path to it: the request counts show whether a token was fetched
// and whether the payload call was reached at all.
TEST_P(ServicePairingLookupTest, ResolvesTheCodeAfterMakingSureOfAToken)
{
    const LookupCase &c = GetParam();
    if (c.isTokenHeld)
        holdToken();
    // Must be set before lookUp runs, because the token route picks its answer from this field.
    tokenStatus = c.tokenStatus;

    ServicePairing::Lookup lookup;
    // The variable is declared outside the macro because the assertion wraps its statement in a
    // block of its own.
    ASSERT_NO_THROW(lookup = runToEnd(service<ServicePairing>().lookUp(c.code)));

    EXPECT_EQ(lookup.outcome, c.outcome);
    EXPECT_EQ(lookup.payload.has_value(), c.outcome == Outcome::found);
    EXPECT_EQ(tokenRequests, c.tokenRequests);
    EXPECT_EQ(requestedCodes.size(), c.payloadRequests);
    // Ties the log line to the status alone, so a row with a held token must keep status 200: with
    // 503 no token would be requested, yet the line would be expected.
    EXPECT_EQ(logged(QStringLiteral("Failed get new token")), c.tokenStatus != 200);
    // Nothing is stored before the staff confirm.
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
    if (!c.alert) {
        EXPECT_TRUE(alerts->shown.isEmpty());
        return;
    }
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown.constFirst().title, *c.alert);
    EXPECT_TRUE(alerts->shown.constFirst().isError);
}

// The name field becomes the last part of the test name, so it has to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Codes, ServicePairingLookupTest,
    ::testing::Values(
        LookupCase{"KnownCodeWithATokenHeld", true, 200, kKnownCode, Outcome::found, 0, 1, {}},
        LookupCase{
            "KnownCodeFetchesAMissingTokenFirst", false, 200, kKnownCode, Outcome::found, 1, 1, {}},
        // A mistyped code is marked under the field, never in an alert.
        LookupCase{"UnknownCode", true, 200, QStringLiteral("0000"), Outcome::wrongCode, 0, 1, {}},
        LookupCase{"BackendFailureShowsTheBackendsMessage", true, 200, kFailingCode,
                   Outcome::failed, 0, 1, QStringLiteral("Сервис недоступен")},
        // The token request shows nothing of its own, and there is no payload call without it.
        LookupCase{"RefusedTokenEndsBeforeThePayloadCall",
                   false,
                   503,
                   kKnownCode,
                   Outcome::failed,
                   1,
                   0,
                   {}}),
    [](const ::testing::TestParamInfo<LookupCase> &info) { return info.param.name; });

// No token is held here, so the header must carry the one the token route has just issued. The
// list comparison also proves that there was exactly one payload request.
TEST_F(ServicePairingTest, FoundPayloadIsTheBackendsAndWasAskedForWithTheFreshToken)
{
    ServicePairing::Lookup lookup;
    ASSERT_NO_THROW(lookup = runToEnd(service<ServicePairing>().lookUp(kKnownCode)));
    ASSERT_TRUE(lookup.payload);
    EXPECT_EQ(lookup.payload->payload().terminalInfo().restaurant().name(),
              QStringLiteral("Пельменная"));
    EXPECT_EQ(payloadAuthorization, QList<QByteArray>{"Bearer fresh"});
}

// The callback passed to lookUp answers false from the start. The token is still fetched once,
// then the lookup ends as failed with no payload request and no alert.
TEST_F(ServicePairingTest, DialogClosedWhileTheTokenWasFetchedEndsTheLookupQuietly)
{
    ServicePairing::Lookup lookup;
    ASSERT_NO_THROW(
        lookup = runToEnd(service<ServicePairing>().lookUp(kKnownCode, [] { return false; })));
    EXPECT_EQ(lookup.outcome, Outcome::failed);
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_TRUE(requestedCodes.isEmpty());
    EXPECT_TRUE(alerts->shown.isEmpty());
}

// A refused connect reaches the user as an alert and the caller as an exception. The stored
// payload survives the failure, while the watch stays unarmed and no subscribe request goes out.
TEST_F(ServicePairingTest, RefusedConnectIsShownAndThrownWithThePayloadStoredAndNoWatch)
{
    holdToken();
    ASSERT_ANY_THROW(runToEnd(service<ServicePairing>().pair(payload())));

    // The connect already reported the paired restaurant: the payload was stored before it.
    ASSERT_EQ(connectBodies.size(), 1);
    EXPECT_TRUE(connectBodies.constFirst().contains("Пельменная"));
    EXPECT_TRUE(service<ServicePayloads>().rootPayload());
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown.constFirst().title, QStringLiteral("Касса не найдена"));
    EXPECT_FALSE(service<ServiceTerminalConnection>().isWatchArmed());
    EXPECT_EQ(subscribes, 0);
}

TEST_F(ServicePairingTest, UnbindingForgetsThePayloadTheConnectAnswerAndTheContext)
{
    service<ServicePayloads>().setData(payload());
    service<ServiceTerminals>().setData(
        ConnectResponse::fromJson(fixtureJson("connect_response.json")));
    service<ServiceAppContext>().setContext(AppContext::fromJson(fixtureJson("app_context.json")));
    // Read after the three setData and setContext calls, so the comparison at the end reflects
    // what unbind does and not what filling the services did.
    const QString terminalId = service<ServiceTerminals>().terminalId();

    service<ServicePairing>().unbind();

    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
    EXPECT_FALSE(service<ServiceTerminals>().connectData());
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    // The screen's own id is kept for the next pairing.
    EXPECT_EQ(service<ServiceTerminals>().terminalId(), terminalId);
}
