/*
 * Runs the application's own registrations against a loopback server and reads back what they
 * logged. SetUp registers a configuration whose backend addresses point at that server before it
 * calls setupDI(), then swaps the tool storage for one in the temporary directory. TearDown puts
 * back the client timeout, which is static and would otherwise carry over into later tests.
 */
#include "backend_fixture.h"

#include "app/di.h"
#include "configs/config_product.h"
#include "support/libs/rest/http_client_builder.h"
#include "support/tools/tools_storage.h"

void BackendTest::SetUp()
{
    ASSERT_TRUE(tempDir.isValid());
    registry->registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({
            {"auth/password", "test-password"},
            {"backends/auth_base_url", backend.url("/auth")},
            {"backends/payloads_base_url", backend.url("/payloads")},
            {"backends/terminals_base_url", backend.url("/terminals")},
        })));
    setupDI();
    registry->unregister<ToolsStorage>();
    // The path is captured by value, so the factory needs nothing from the fixture when it runs
    // later.
    registry->registerLazySingleton<ToolsStorage>(
        [path = tempDir.filePath("prefs.ini")] { return std::make_shared<ToolsStorage>(path); });
    HttpClientBuilder::setTimeout(std::chrono::milliseconds(500));
}

void BackendTest::TearDown()
{
    HttpClientBuilder::setTimeout(HttpClient::kDefaultTimeout);
}

QStringList BackendTest::loggedMessages() const
{
    QStringList messages;
    for (const OutputEvent &event : Registry::current().get<LimitedConsoleOutput>().getCash())
        messages.append(event.text());
    return messages;
}

bool BackendTest::logged(const QString &fragment) const
{
    for (const QString &message : loggedMessages()) {
        if (message.contains(fragment))
            return true;
    }
    return false;
}

QByteArray BackendTest::tokenAnswer(const QString &accessToken)
{
    // Both %1 marks take the same value: "abc" gives access token "abc" and refresh token
    // "refresh-abc". It goes in unescaped, so it must hold no quote or backslash.
    return QStringLiteral(R"({"access_token":"%1","expires_in":300,"refresh_expires_in":1800,)"
                          R"("refresh_token":"refresh-%1","token_type":"Bearer",)"
                          R"("not-before-policy":0,"session_state":"s","scope":"profile"})")
        .arg(accessToken)
        .toUtf8();
}
