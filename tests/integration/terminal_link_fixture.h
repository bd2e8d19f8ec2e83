#pragma once

#include <memory>

#include <QNetworkAccessManager>

#include "app/api/auth_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_auth.h"
#include "app/services/service_device.h"
#include "app/services/service_terminal_connection.h"
#include "rabbit_test_helpers.h"
#include "support/fake_terminal_backend.h"
#include "support/manual_clock.h"
#include "support/recording_alert_presenter.h"
#include "support/tools/tools_storage.h"

// The supervision's timings shrunk for tests. The watch and its retry are driven by hand.
inline TerminalConnectionTimings quickConnectionTimings()
{
    TerminalConnectionTimings timings;
    timings.watchInterval = std::chrono::hours(1);
    timings.watchRetry = std::chrono::hours(1);
    timings.pingEchoTimeout = 500ms;
    timings.lostDebounce = 150ms;
    timings.retryBase = 50ms;
    timings.retryMax = 400ms;
    return timings;
}

// The longest wait for one task in tests: far above the fixture's usual tasks (five polls 20 ms
// apart), far below a task that takes its backend's word for an hour.
inline constexpr std::chrono::milliseconds kQuickTaskMaxWait = 400ms;

// The whole terminal link of one paired screen: the services on the test broker and the
// terminal backend played by a loopback server.
class TerminalLinkTest : public RabbitBrokerTest
{
protected:
    void SetUp() override
    {
        RabbitBrokerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        backend = std::make_unique<FakeTerminalBackend>(*admin, brokerSettings);
        clock = &ManualClock::install();
        Registry &r = *registry;
        r.unregister<Config>();
        QHash<QString, QString> settings = deploymentSettings();
        settings.insert(QStringLiteral("backends/terminals_base_url"), backend->url());
        r.registerSingleton<Config>(
            std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(settings)));
        // The terminal store's own needs come next, with the backend's address.
        r.unregister<ServiceDevice>();
        r.unregister<AuthRestClient>();
        r.unregister<ServiceAuth>();
        r.unregister<TokenSource>();
        r.unregister<TerminalsRestClient>();
        // Held by the translation and the build configuration; nothing here reads a file from it.
        r.registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
        r.registerLazySingleton<Translate>([] { return makeTranslate(QStringLiteral("ru")); });
        r.registerLazySingleton<ServiceOrvelBuildConfig>(
            [] { return makeServiceOrvelBuildConfig(); });
        registerLogin(r);
        r.registerLazySingleton<TokenSource>(
            [] { return Registry::current().getShared<ServiceAuth>(); });
        r.registerLazySingleton<ServiceDevice>([] {
            return std::make_shared<ServiceDevice>(
                service<ToolsStorage>(),
                []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("POS-1"); });
        });
        r.registerLazySingleton<TerminalsRestClient>([url = backend->url()] {
            return std::make_shared<TerminalsRestClient>(backendAccess(), url);
        });
        r.unregister<ServiceTerminals>();
        r.registerLazySingleton<ServiceTerminals>([] {
            auto terminals = makeServiceTerminals(20ms, kQuickTaskMaxWait);
            superviseTerminals(*terminals);
            return terminals;
        });
        r.registerLazySingleton<ServiceTerminalConnection>(
            [] { return makeServiceTerminalConnection(quickConnectionTimings()); });
        r.unregister<ServiceRabbit>();
        r.registerLazySingleton<ServiceRabbit>([] {
            auto rabbit = makeServiceRabbit(quickRabbitTimings());
            superviseListener(*rabbit);
            return rabbit;
        });
        queue = makeQueue(false);
        screenFor(queue);
    }

    // The deployment's settings besides the terminal backend's address.
    virtual QHash<QString, QString> deploymentSettings() const { return {}; }
    // The login and its auth backend, which the terminal backend's client is made with: a test
    // that talks to an auth backend replaces them.
    virtual void registerLogin(Registry &r)
    {
        r.registerLazySingleton<AuthRestClient>([] {
            return std::make_shared<AuthRestClient>(service<QNetworkAccessManager>(), QString());
        });
        r.registerLazySingleton<ServiceAuth>([] { return makeServiceAuth(); });
    }

    ServiceTerminalConnection &link() { return service<ServiceTerminalConnection>(); }

    // Runs a coroutine of the link to its end; fails the test when it does not end in time.
    void await(QCoro::Task<> task, std::chrono::milliseconds timeout = 10s)
    {
        const auto outcome = run(std::move(task));
        ASSERT_TRUE(waitFor([&] { return outcome->done; }, timeout));
        ASSERT_FALSE(outcome->error) << outcome->error->toStdString();
    }

    // A reconnect that succeeds: consuming, subscribed, three health checks to skip.
    void reconnected()
    {
        ASSERT_NO_FATAL_FAILURE(
            await(link().requestReconnect(TerminalReconnectReason::rabbitDisconnect)));
        ASSERT_TRUE(service<ServiceRabbit>().isConsuming());
        ASSERT_EQ(link().healthCheck().checksToSkip(),
                  ServiceTerminalConnection::kHealthChecksToSkip);
    }

    int countLogged(const QString &fragment) const
    {
        const QStringList messages = loggedMessages();
        return int(std::count_if(messages.begin(), messages.end(),
                                 [&](const QString &m) { return m.contains(fragment); }));
    }

    std::unique_ptr<FakeTerminalBackend> backend;
    ManualClock *clock = nullptr;
    QString queue;
};
