#include "di.h"

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_base_url.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "support/app/registry.h"
#include "support/app/support_di.h"

void setupDI()
{
    Registry &r = Registry::current();
    setupSupportDI({});
    // The packaged assets every later service reads.
    r.registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
    r.registerLazySingleton<Translate>(
        [] { return std::make_shared<Translate>(service<Config>().languageCode()); });
    r.registerLazySingleton<ServiceOrvelBuildConfig>(
        [] { return std::make_shared<ServiceOrvelBuildConfig>(); });
    r.registerLazySingleton<ServiceOrvelDesign>(
        [] { return std::make_shared<ServiceOrvelDesign>(); });
    r.registerLazySingleton<ServiceOrvelBaseUrl>(
        [] { return std::make_shared<ServiceOrvelBaseUrl>(); });
    r.registerLazySingleton<ServiceAssets>([] { return std::make_shared<ServiceAssets>(); });
    r.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    r.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
    r.registerLazySingleton<ServiceAppContext>(
        [] { return std::make_shared<ServiceAppContext>(); });
    r.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(); });
    r.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    r.registerLazySingleton<ServiceRabbit>([] { return std::make_shared<ServiceRabbit>(); });
    r.registerLazySingleton<ServiceDisplayScale>(
        [] { return std::make_shared<ServiceDisplayScale>(); });
}
