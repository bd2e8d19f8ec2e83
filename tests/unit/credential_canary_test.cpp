#include <nlohmann/json.hpp>

#include <QFile>
#include <QHttpServerRequest>

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/di.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_terminals.h"
#include "app/view_rules/home_debug_data.h"
#include "configs/config_product.h"
#include "support/app/support_di.h"
#include "support/backend_fixture.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/loki_receiver.h"
#include "support/run_to_end.h"
#include "support/tools/tools_storage.h"

namespace {

// Every secret of the test carries this text; none may show up anywhere it leaves the program.
const QString kCanary = QStringLiteral("canary-5d1e0f");

// The guest's data carries this one: it may be on screen, and so in the debug data, but never
// rests in the settings or leaves in the log.
const QString kGuest = QStringLiteral("guest-7c2a90");

QString secret(const char *what)
{
    return kCanary + QLatin1Char('-') + QLatin1String(what);
}

// The backends hand out secrets everywhere they can: the token answer, the connect answer (the
// broker password, the settings PIN) and the body of a failed request; a guest's name and phone
// come with an order. Everything that goes out or rests on disk (the log cache, the log file,
// the shipped log, the settings file, the error tracker, the debug data) is then searched.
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
        registry->unregister<ServiceLogSender>();
        registry->registerLazySingleton<ServiceLogSender>([url = loki.url()] {
            return makeServiceLogSender(ServiceLogSender::Settings{
                .url = url, .user = QStringLiteral("loki-user"), .password = secret("loki")});
        });
        registerLogger(true, {}, {}, {}, {makeLogSenderOutput()});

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

    QString fileText(const char *name) const
    {
        QFile file(tempDir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList envelopes;
    LokiReceiver loki;
};

} // namespace

TEST_F(CredentialCanaryTest, NoSecretOrGuestDataReachesTheLogTheSettingsTheTrackerOrTheDebugData)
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
    Request<RootPayload> request(requestContext(),
                                 [] { return service<PayloadsRestClient>().getPayload("1"); });
    ASSERT_TRUE(runToEnd(request.send()).apiError.has_value());
    ASSERT_TRUE(waitFor([&] { return !envelopes.isEmpty(); }));
    // A guest's order reaches the screen and is kept for safe mode.
    service<ServiceCrashLoop>().init();
    nlohmann::ordered_json context = fixtureJson("app_context.json");
    context["order"]["client"] = {
        {"name", (kGuest + QStringLiteral("-name")).toStdString()},
        {"surname", (kGuest + QStringLiteral("-surname")).toStdString()},
        {"phoneNumber", (kGuest + QStringLiteral("-phone")).toStdString()}};
    service<ServiceAppContext>().setContext(AppContext::fromJson(context));
    service<ServiceCrashLoop>().onFramePresented();
    service<ToolsStorage>().sync();
    // Everything logged so far goes out in one push.
    runToEnd(service<ServiceLogSender>().sendLogs());
    ASSERT_FALSE(loki.pushes().isEmpty());

    const QString logged = loggedMessages().join(QLatin1Char('\n'));
    const QString file = fileText("app_logs.txt");
    const QString settingsFile = fileText("prefs.ini");
    const QString debugData =
        homeDebugData(service<ServiceTerminals>(), service<ServiceAppContext>())
            .toFilteredText(QString());
    QString shipped;
    for (const LokiReceiver::Push &push : loki.pushes())
        shipped += QString::fromUtf8(push.body);
    // What was searched holds what it should: the answers, the report and the config.
    EXPECT_TRUE(logged.contains(QStringLiteral("rabbit_mq_config")));
    EXPECT_TRUE(logged.contains(QStringLiteral("refresh_token")));
    EXPECT_TRUE(file.contains(QStringLiteral("rabbit_mq_config")));
    EXPECT_TRUE(envelopes.join(QString()).contains(QStringLiteral("client_secret")));
    EXPECT_TRUE(debugData.contains(QStringLiteral("settings_pin")));
    EXPECT_TRUE(settingsFile.contains(QStringLiteral("session_timeout_minutes")));
    EXPECT_TRUE(settingsFile.contains(QStringLiteral("keyLastGoodContext")));
    EXPECT_TRUE(shipped.contains(QStringLiteral("rabbit_mq_config")));

    EXPECT_FALSE(logged.contains(kCanary)) << qPrintable(logged);
    EXPECT_FALSE(file.contains(kCanary));
    EXPECT_FALSE(settingsFile.contains(kCanary)) << qPrintable(settingsFile);
    EXPECT_FALSE(shipped.contains(kCanary)) << qPrintable(shipped);
    for (const QString &where : {logged, file, settingsFile, shipped})
        EXPECT_FALSE(where.contains(kGuest)) << qPrintable(where);
    for (const QString &envelope : std::as_const(envelopes))
        EXPECT_FALSE(envelope.contains(kCanary)) << qPrintable(envelope);
    EXPECT_FALSE(debugData.contains(kCanary)) << qPrintable(debugData);
}
