#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include "app/api/auth_rest_client.h"
#include "app/di.h"
#include "support/backend_fixture.h"
#include "support/broker_process.h"
#include "terminal_link_fixture.h"

// Stops the shared broker: runs alone (see tests/CMakeLists.txt).
class TerminalLinkOutageTest : public TerminalLinkTest
{
protected:
    void SetUp() override
    {
        TerminalLinkTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        process = BrokerProcess::fromEnvironment();
        GS_REQUIRE_ENVIRONMENT(process.has_value(), "the broker script (GS_BROKER_SCRIPT)");
    }

    void TearDown() override
    {
        // Whatever happened, the next test finds a running broker.
        if (m_stopped) {
            EXPECT_TRUE(process->run(QStringLiteral("start")));
        }
        TerminalLinkTest::TearDown();
    }

    bool stopBroker()
    {
        m_stopped = process->run(QStringLiteral("stop"));
        return m_stopped;
    }
    bool startBroker()
    {
        m_stopped = !process->run(QStringLiteral("start"));
        return !m_stopped;
    }

    // The POS terminal's plugin publishes a context showing `screen`, stamped a second after
    // the one before.
    void publishContext(const char *screen)
    {
        const QDateTime created = clock->now();
        nlohmann::ordered_json data = {
            {"id", "task-1"},
            {"terminal_id", service<ServiceTerminals>().terminalId().toStdString()},
            {"component_key", "guest-screen-app"},
            {"method", "gs_update_context"},
            {"payload", {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", screen}}},
            {"created_at", created.toString(Qt::ISODateWithMs).toStdString()}};
        admin->publish(
            queue, QByteArray::fromStdString(
                       nlohmann::ordered_json{{"method", "create_task"}, {"data", data}}.dump()));
        clock->advance(1s);
    }

    bool shows(const char *screen) const
    {
        const auto &context = service<ServiceAppContext>().payload();
        return context && context->currentIikoScreen() == QString::fromUtf8(screen);
    }

    std::optional<BrokerProcess> process;

private:
    bool m_stopped = false;
};

TEST_F(TerminalLinkOutageTest, BrokerRestartIsSurvivedAndTheLatestContextApplied)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    ASSERT_TRUE(stopBroker());
    // The loss is noticed and reconnects keep failing against the stopped broker.
    ASSERT_TRUE(waitFor([&] { return !service<ServiceRabbit>().isConsuming(); }));
    ASSERT_TRUE(waitFor([&] { return link().reconnectRetryAttempt() >= 2; }, 20s));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[rabbit_disconnect]")));
    EXPECT_TRUE(logged(QStringLiteral("reconnect connect/rabbit не удался")));

    ASSERT_TRUE(startBroker());
    ASSERT_TRUE(waitFor([&] { return service<ServiceRabbit>().isConsuming(); }, 20s));
    ASSERT_TRUE(waitFor([&] { return !link().isReconnectInFlight(); }));
    EXPECT_EQ(link().reconnectRetryAttempt(), 0);

    for (const char *screen : {"menu", "order"})
        publishContext(screen);
    ASSERT_TRUE(waitFor([&] { return shows("order"); }));
}

// The maker's auth backend beside the terminal backend: it answers the scripted failures first,
// then hands out tokens, each the only one the terminal backend accepts from then on.
class AuthRefusalOutageTest : public TerminalLinkOutageTest
{
protected:
    void SetUp() override
    {
        TerminalLinkOutageTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auth.server().route(QStringLiteral("/realms/master/protocol/openid-connect/token"),
                            QHttpServerRequest::Method::Post, [this] {
                                ++tokenRequests;
                                if (!failures.isEmpty())
                                    return jsonResponse(R"({"error":"invalid_grant"})",
                                                        failures.takeFirst());
                                const QString token = QStringLiteral("token-%1").arg(tokenRequests);
                                backend->requiredToken = token;
                                return jsonResponse(BackendTest::tokenAnswer(token));
                            });
    }

    QHash<QString, QString> deploymentSettings() const override
    {
        return {{QStringLiteral("auth/password"), QStringLiteral("test-password")}};
    }

    void registerLogin(Registry &r) override
    {
        r.registerLazySingleton<AuthRestClient>([url = auth.url()] {
            return std::make_shared<AuthRestClient>(service<QNetworkAccessManager>(), url);
        });
        r.registerLazySingleton<ServiceAuth>([] {
            auto login = makeServiceAuth(50ms, 400ms);
            superviseAuth(*login);
            return login;
        });
    }

    LoopbackHttpServer auth;
    // Statuses the token endpoint answers before it works again.
    QList<int> failures;
    int tokenRequests = 0;
};

// A refused login (a realm lockout, a changed password) is the same on every screen, so pairing
// anew could not mend it; a forgotten token must not leave later calls without a login.
TEST_F(AuthRefusalOutageTest, RefusedOrFailedLoginsAroundABrokerRestartKeepThePairingAndRelink)
{
    ASSERT_NO_FATAL_FAILURE(
        await([]() -> QCoro::Task<> { co_await service<ServiceAuth>().getNewToken(false); }()));
    ASSERT_NO_FATAL_FAILURE(reconnected());
    const struct
    {
        const char *name;
        QList<int> failures;
        const char *screen;
    } cases[] = {
        {"refused three times", {401, 401, 401}, "order"},
        {"not found", {404}, "menu"},
        {"unprocessable", {422}, "payment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        failures = c.failures;
        const int tokenRequestsBefore = tokenRequests;
        const int relinksBefore = countLogged(QStringLiteral("reconnect успешен"));
        // The held token expires, and the broker restarts.
        backend->requiredToken = QStringLiteral("revoked");
        ASSERT_TRUE(process->run(QStringLiteral("bounce")));
        ASSERT_TRUE(waitFor(
            [&] {
                return countLogged(QStringLiteral("reconnect успешен")) > relinksBefore &&
                       !link().isReconnectInFlight() && service<ServiceRabbit>().isConsuming();
            },
            30s));
        EXPECT_TRUE(service<ServicePayloads>().rootPayload().has_value());
        // Every failure cost one login, and one more worked: the refusals were waited out, not
        // knocked on by every retry.
        EXPECT_EQ(tokenRequests - tokenRequestsBefore, c.failures.size() + 1);
        publishContext(c.screen);
        ASSERT_TRUE(waitFor([&] { return shows(c.screen); }));
    }
    EXPECT_TRUE(logged(QStringLiteral("Auth: вход отклонён, токен забыт, привязка сохранена")));
    EXPECT_TRUE(logged(QStringLiteral("Auth: вход восстановлен")));
    EXPECT_FALSE(logged(QStringLiteral("pluginConnectionData == null")));
}
