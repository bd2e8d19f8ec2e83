#include "di.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/api/token_source.h"
#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/libs/orvel_core/services/service_orvel_base_url.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_device.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "app/services/service_watchdog.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/app/support_di.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/logger/stderr_output.h"
#include "support/registry/registry.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "support/wrappers/systemd_notifier.h"

namespace {

// A client's base URL: the configuration's override, else the deployment's default.
QString baseUrl(const std::optional<QString> &override, DeploymentSettings::Key deployment)
{
    if (override)
        return *override;
    const QString value = service<Config>().deployment().value(deployment);
    if (value.isEmpty())
        logE(QStringLiteral("Базовый адрес не задан: настройка [%1] отсутствует")
                 .arg(QString::fromLatin1(deployment.ini)));
    return value;
}

} // namespace

void setupDI()
{
    Registry &r = Registry::current();
    r.registerLazySingleton<ServiceLogSender>([] {
        return std::make_shared<ServiceLogSender>(
            ServiceLogSender::settingsFrom(service<Config>().deployment()));
    });
    LogOutputs additionalOutputs{std::make_shared<LogSenderOutput>()};
    if (service<Config>().deployment().isOn(DeploymentSettings::logToStderr))
        additionalOutputs.push_back(std::make_shared<StderrOutput>());
    setupSupportDI(std::move(additionalOutputs));
    // The packaged assets every later service reads.
    r.registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
    r.registerLazySingleton<Translate>([] {
        return std::make_shared<Translate>(service<Config>().languageCode(),
                                           AppTranslates::keyTable());
    });
    r.registerLazySingleton<ServiceOrvelBuildConfig>(&makeServiceOrvelBuildConfig);
    r.registerLazySingleton<ServiceOrvelDesign>(
        [] { return std::make_shared<ServiceOrvelDesign>(); });
    r.registerLazySingleton<ServiceOrvelDebug>(
        [] { return std::make_shared<ServiceOrvelDebug>(); });
    r.registerLazySingleton<ServiceOrvelBaseUrl>(
        [] { return std::make_shared<ServiceOrvelBaseUrl>(); });
    r.registerLazySingleton<ServiceAssets>([] { return std::make_shared<ServiceAssets>(); });
    r.registerLazySingleton<ServiceAuth>([] {
        auto auth = std::make_shared<ServiceAuth>();
        superviseAuth(*auth);
        return auth;
    });
    r.registerLazySingleton<TokenSource>(
        [] { return Registry::current().getShared<ServiceAuth>(); });
    r.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    r.registerLazySingleton<ServiceTerminals>([] {
        auto terminals = std::make_shared<ServiceTerminals>();
        superviseTerminals(*terminals);
        return terminals;
    });
    r.registerLazySingleton<ServiceTerminalConnection>(
        [] { return std::make_shared<ServiceTerminalConnection>(); });
    r.registerLazySingleton<ServiceAppContext>(
        [] { return std::make_shared<ServiceAppContext>(); });
    r.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(); });
    r.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    r.registerLazySingleton<ServiceRabbit>([] {
        auto rabbit = makeServiceRabbit();
        superviseListener(*rabbit);
        return rabbit;
    });
    r.registerLazySingleton<ServicePairing>([] { return std::make_shared<ServicePairing>(); });
    r.registerLazySingleton<AuthRestClient>([] {
        return std::make_shared<AuthRestClient>(
            baseUrl(service<Config>().authBaseUrl(), DeploymentSettings::authBaseUrl));
    });
    r.registerLazySingleton<PayloadsRestClient>([] {
        return std::make_shared<PayloadsRestClient>(
            baseUrl(service<Config>().payloadsBaseUrl(), DeploymentSettings::payloadsBaseUrl));
    });
    r.registerLazySingleton<TerminalsRestClient>([] {
        return std::make_shared<TerminalsRestClient>(
            baseUrl(service<Config>().terminalsBaseUrl(), DeploymentSettings::terminalsBaseUrl));
    });
    r.registerLazySingleton<ServiceDishImages>(
        [] { return std::make_shared<ServiceDishImages>(); });
    r.registerLazySingleton<ServiceDisplayScale>(
        [] { return std::make_shared<ServiceDisplayScale>(); });
    r.registerLazySingleton<ServiceCrashLoop>([] {
        return std::make_shared<ServiceCrashLoop>(service<ToolsStorage>(), service<Clock>());
    });
    r.registerLazySingleton<ServiceWatchdog>(
        [] { return std::make_shared<ServiceWatchdog>(SystemdNotifier::watchdogPeriod()); });
    r.registerLazySingleton<ToolsMapperDecimal>(
        [] { return std::make_shared<ToolsMapperDecimal>(); });
    r.registerLazySingleton<ToolsMapper>([] { return std::make_shared<ToolsMapper>(); });
}

std::shared_ptr<ServiceOrvelBuildConfig> makeServiceOrvelBuildConfig()
{
    auto builds = std::make_shared<ServiceOrvelBuildConfig>();
    QObject::connect(builds.get(), &ServiceOrvelBuildConfig::buildConfigChanged, builds.get(),
                     [] { service<ServiceOrvelDesign>().onBuildConfigUpdate(); });
    return builds;
}

std::shared_ptr<ServiceRabbit> makeServiceRabbit(ServiceRabbitTimings timings)
{
    auto rabbit = std::make_shared<ServiceRabbit>(
        [] { return service<ServiceTerminals>().terminalId(); },
        BrokerTlsPolicy::fromDeployment(service<Config>().deployment()), timings);
    ServiceRabbit *listener = rabbit.get();
    QObject::connect(
        listener, &ServiceRabbit::configUpdated, listener,
        [](const TerminalConfigData &data) { service<ServiceTerminals>().updateConfig(data); });
    QObject::connect(listener, &ServiceRabbit::contextApplied, listener,
                     [] { service<ServiceTerminals>().updateSubscribedAt(); });
    return rabbit;
}

void homeScreenStands()
{
    service<ServiceLogSender>().init();
    // Once: a home screen made anew (a new design) leaves the switch as staff set it.
    if (!service<Config>().deployment().isOn(DeploymentSettings::keepDebugIcon))
        service<ServiceOrvelDebug>().setDebugEnabled(false);
}

void superviseListener(ServiceRabbit &rabbit)
{
    QObject::connect(&rabbit, &ServiceRabbit::linkLost, &rabbit,
                     [](TerminalReconnectReason reason) {
                         service<ServiceTerminalConnection>().onRabbitLost(reason);
                     });
    QObject::connect(&rabbit, &ServiceRabbit::pingReceived, &rabbit, [](const QString &taskId) {
        service<ServiceTerminalConnection>().onPingReceivedViaRabbit(taskId);
    });
}

void superviseTerminals(ServiceTerminals &terminals)
{
    QObject::connect(&terminals, &ServiceTerminals::cleared, &terminals,
                     [] { service<ServiceTerminalConnection>().reset(); });
    QObject::connect(
        &terminals, &ServiceTerminals::subscribeSucceeded, &terminals, [](bool restartWatch) {
            service<ServiceTerminalConnection>().notifySubscribeSucceeded(restartWatch);
        });
}

void superviseAuth(ServiceAuth &auth)
{
    QObject::connect(&auth, &ServiceAuth::loginRestored, &auth,
                     [] { service<ServiceTerminalConnection>().onLoginRestored(); });
}
