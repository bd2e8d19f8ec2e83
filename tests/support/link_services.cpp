#include "link_services.h"

#include "app/di.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"

void registerLinkServices(Registry &registry, ServiceRabbitTimings rabbitTimings)
{
    registry.registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({})));
    registry.registerLazySingleton<ServicePayloads>(
        [] { return std::make_shared<ServicePayloads>(); });
    registry.registerLazySingleton<ServiceTerminals>(
        [] { return std::make_shared<ServiceTerminals>(); });
    registry.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    registry.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(); });
    registry.registerLazySingleton<ServiceRabbit>(
        [rabbitTimings] { return makeServiceRabbit(rabbitTimings); });
}
