#include <nlohmann/json.hpp>

#include <QFile>
#include <QHttpServerRequest>

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/service_auth.h"
#include "app/services/service_terminals.h"
#include "app/view_rules/home_debug_data.h"
#include "configs/config_product.h"
#include "support/app/support_di.h"
#include "support/backend_fixture.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/run_to_end.h"

namespace {

// Every secret of the test carries this text; none may show up anywhere it leaves the program.
const QString kCanary = QStringLiteral("canary-5d1e0f");

QString secret(const char *what)
{
    return kCanary + QLatin1Char('-') + QLatin1String(what);
}

// The backends hand out secrets everywhere they can: the token answer, the connect answer (the
// broker password, the settings PIN) and the body of a failed request. Everything that goes
// out (the log cache, the log file, the error tracker, the debug data) is then searched.
class CredentialCanaryTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The auth password itself is a canary too: it goes out in the token request's form.
        registry->unregister<Config>();
        registry->registerSingleton<Config>(
            std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({
                {"auth/password", secret("auth-password")},
                {"backends/auth_base_url", backend.url("/auth")},
                {"backends/payloads_base_url", backend.url("/payloads")},
                {"backends/terminals_base_url", backend.url("/terminals")},
            })));

        registry->registerLazySingleton<LimitedFileOutput>([dir = tempDir.path()] {
            return std::make_shared<LimitedFileOutput>(std::nullopt, std::nullopt, std::nullopt,
                                                       dir);
        });
        registerLogger(true);

        backend.server().route("/tracker/api/1/envelope/", QHttpServerRequest::Method::Post,
                               [this](const QHttpServerRequest &request) {
                                   envelopes.append(QString::fromUtf8(request.body()));
                                   return QHttpServerResponse(QByteArray("{}"));
                               });
        QUrl dsn(backend.url("/tracker/1"));
        dsn.setUserName(QStringLiteral("public"));
        service<ErrorReporter>().start(dsn.toString(), QStringLiteral("test"));
        ASSERT_TRUE(service<ErrorReporter>().isEnabled());
    }

    QString logFile() const
    {
        QFile file(tempDir.filePath(QStringLiteral("app_logs.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList envelopes;
};

} // namespace

TEST_F(CredentialCanaryTest, NoSecretReachesTheLogTheErrorTrackerOrTheDebugData)
{
    // A stale token: the connect call fails with 401, the token is renewed and the call is
    // repeated through the retry client, so both clients log the connect answer.
    service<ServiceAuth>().setAuthData(
        AuthData::fromJson(JsonParser::parse(tokenAnswer(secret("stale")).toStdString())));
    backend.server().route("/auth/realms/master/protocol/openid-connect/token",
                           QHttpServerRequest::Method::Post,
                           [] { return QHttpServerResponse(tokenAnswer(secret("access"))); });
    nlohmann::ordered_json connect = fixtureJson("connect_response.json");
    connect["rabbit_mq_config"]["password"] = secret("broker").toStdString();
    connect["config"]["data"]["settings_pin"] = secret("pin").toStdString();
    backend.server().route(
        "/terminals/api/v1/terminals/<arg>/components/<arg>/connect",
        [connect](const QString &, const QString &, const QHttpServerRequest &request) {
            if (request.value("Authorization") != "Bearer " + secret("access").toUtf8())
                return QHttpServerResponse(QByteArray("{}"),
                                           QHttpServerResponse::StatusCode::Unauthorized);
            return QHttpServerResponse(QByteArray::fromStdString(connect.dump()));
        });
    // A failed call whose answer carries secrets at several depths, as JSON and as a form.
    const QByteArray failedBody = QStringLiteral(R"({"detail":"База недоступна","password":"%1",)"
                                                 R"("context":{"upstream":{"client_secret":"%2"},)"
                                                 R"("echo":"grant_type=password&password=%3"}})")
                                      .arg(secret("failed"), secret("nested"), secret("form"))
                                      .toUtf8();
    backend.server().route("/payloads/api/v1/payload/<arg>", [failedBody](const QString &) {
        return QHttpServerResponse(failedBody,
                                   QHttpServerResponse::StatusCode::InternalServerError);
    });

    const ConnectResponse answer = runToEnd(service<TerminalsRestClient>().sendConnect(
        QStringLiteral("guest-screen-app"), ConnectData({}), QStringLiteral("t-1")));
    ASSERT_EQ(answer.rabbitMqConfig().password(), secret("broker"));
    service<ServiceTerminals>().setData(answer);
    Request<RootPayload> request([] { return service<PayloadsRestClient>().getPayload("1"); });
    ASSERT_TRUE(runToEnd(request.send()).apiError.has_value());
    ASSERT_TRUE(waitFor([&] { return !envelopes.isEmpty(); }));

    const QString logged = loggedMessages().join(QLatin1Char('\n'));
    const QString file = logFile();
    const QString debugData = homeDebugData().toFilteredText(QString());
    // What was searched holds what it should: the answers, the report and the config.
    EXPECT_TRUE(logged.contains(QStringLiteral("rabbit_mq_config")));
    EXPECT_TRUE(logged.contains(QStringLiteral("refresh_token")));
    EXPECT_TRUE(file.contains(QStringLiteral("rabbit_mq_config")));
    EXPECT_TRUE(envelopes.join(QString()).contains(QStringLiteral("client_secret")));
    EXPECT_TRUE(debugData.contains(QStringLiteral("settings_pin")));

    EXPECT_FALSE(logged.contains(kCanary)) << qPrintable(logged);
    EXPECT_FALSE(file.contains(kCanary));
    for (const QString &envelope : std::as_const(envelopes))
        EXPECT_FALSE(envelope.contains(kCanary)) << qPrintable(envelope);
    EXPECT_FALSE(debugData.contains(kCanary)) << qPrintable(debugData);
}
