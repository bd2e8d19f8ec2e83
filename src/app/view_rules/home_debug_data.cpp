#include "home_debug_data.h"

#include "app/services/service_app_context.h"
#include "app/services/service_terminals.h"
#include "app/start_payload.h"
#include "support/registry/registry.h"

DebugPayload homeDebugData()
{
    const ServiceTerminals &terminals = service<ServiceTerminals>();
    DebugPayload payload(QStringLiteral("ScreenHome"));
    payload.put(QStringLiteral("terminalId"), terminals.terminalId());

    nlohmann::ordered_json config;
    if (terminals.connectData() && terminals.connectData()->config().data())
        config = terminals.connectData()->config().data()->toJson();
    payload.put(QStringLiteral("config"), config);

    const std::optional<AppContext> &context = service<ServiceAppContext>().payload();
    payload.put(QStringLiteral("context"), context ? context->toJson() : nlohmann::ordered_json());
    const std::optional<PayloadData> &start = StartPayload::current();
    payload.put(QStringLiteral("startPayloadData"),
                start ? start->toJson() : nlohmann::ordered_json());
    return payload;
}
