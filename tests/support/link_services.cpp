/*
 * Fills a registry with the services a terminal link needs, mostly as factories that look up their
 * own dependencies through service<T>() when they run. ToolsStorage, Clock and
 * QNetworkAccessManager are looked up but not registered here, so the caller has to provide them.
 * registerLinkServices and registerTerminalStore overlap and share registerTerminalStoreNeeds; of
 * the two, the first also registers a Config and the second supervises the link. replaceConfig
 * tears the second set down and builds it again on new settings.
 */
#include "link_services.h"

#include <QNetworkAccessManager>

#include "app/api/auth_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/api/token_source.h"
#include "app/di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"

void registerLinkServices(Registry &registry, ServiceRabbitTimings rabbitTimings)
{
    registry.registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({})));
    registry.registerLazySingleton<ServicePayloads>(
        [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
    registry.registerLazySingleton<ServiceTerminals>([] { return makeServiceTerminals(); });
    registry.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    registry.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(service<Clock>()); });
    // Copies the timings, since the factory can run after this call has returned.
    registry.registerLazySingleton<ServiceRabbit>(
        [rabbitTimings] { return makeServiceRabbit(rabbitTimings); });
    registerTerminalStoreNeeds(registry);
}

void registerTerminalStoreNeeds(Registry &registry)
{
    registry.registerLazySingleton<ServiceDevice>(
        [] { return std::make_shared<ServiceDevice>(service<ToolsStorage>()); });
    registry.registerLazySingleton<AuthRestClient>([] {
        return std::make_shared<AuthRestClient>(service<QNetworkAccessManager>(), QString());
    });
    registry.registerLazySingleton<ServiceAuth>([] { return makeServiceAuth(); });
    // Hands out the login service itself under a second type, so tokens come from the same
    // instance that holds the login.
    registry.registerLazySingleton<TokenSource>(
        [] { return Registry::current().getShared<ServiceAuth>(); });
    registry.registerLazySingleton<TerminalsRestClient>(
        [] { return std::make_shared<TerminalsRestClient>(backendAccess(), QString()); });
}

void registerTerminalStore(Registry &registry)
{
    registry.registerLazySingleton<ServiceTerminals>([] {
        auto terminals = makeServiceTerminals();
        // Attached inside the factory, so nobody gets this store from the registry unsupervised.
        superviseTerminals(*terminals);
        return terminals;
    });
    registry.registerLazySingleton<ServiceTerminalConnection>(
        [] { return makeServiceTerminalConnection(); });
    registry.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(service<Clock>()); });
    registry.registerLazySingleton<ServiceRabbit>([] { return makeServiceRabbit(); });
    registerTerminalStoreNeeds(registry);
}

void replaceConfig(Registry &registry, QHash<QString, QString> deploymentValues)
{
    // What holds the configuration goes first, newest first.
    registry.unregister<ServiceTerminalConnection>();
    registry.unregister<ServiceTerminals>();
    registry.unregister<TerminalsRestClient>();
    registry.unregister<ServiceRabbit>();
    registry.unregister<TokenSource>();
    registry.unregister<ServiceAuth>();
    registry.unregister<AuthRestClient>();
    registry.unregister<ServiceDevice>();
    registry.unregister<ServiceConnectionHealth>();
    registry.unregister<Config>();
    registry.registerSingleton<Config>(std::make_shared<ConfigProduct>(
        DeploymentSettings::fromValues(std::move(deploymentValues))));
    // Adds back the same nine services removed above besides Config, so one added there has to be
    // removed here as well. The listener returns with default timings, whatever
    // registerLinkServices was given.
    registerTerminalStore(registry);
}
