#include "di.h"

#include "app/services/service_app_context.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "support/app/registry.h"
#include "support/app/support_di.h"

void setupDI()
{
    setupSupportDI({});
    Registry &r = Registry::current();
    r.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    r.registerLazySingleton<ServiceAppContext>(
        [] { return std::make_shared<ServiceAppContext>(); });
    r.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
}
