/*
 * Gathers four entries into one payload, taken from the two services and the start payload at the
 * moment of the call.
 */
#include "home_debug_data.h"

#include "app/services/service_app_context.h"
#include "app/services/service_terminals.h"
#include "app/start_payload.h"

DebugPayload homeDebugData(const ServiceTerminals &terminals, const ServiceAppContext &contexts)
{
    DebugPayload payload(QStringLiteral("ScreenHome"));
    payload.put(QStringLiteral("terminalId"), terminals.terminalId());

    // Stays a JSON null, still put under its key, when there is no connection or its config holds
    // no data.
    nlohmann::ordered_json config;
    if (terminals.connectData() && terminals.connectData()->config().data())
        config = terminals.connectData()->config().data()->toJson();
    payload.put(QStringLiteral("config"), config);

    const std::optional<AppContext> &context = contexts.payload();
    // An absent context is passed as null too, rather than left out.
    payload.put(QStringLiteral("context"), context ? context->toJson() : nlohmann::ordered_json());
    const std::optional<PayloadData> &start = StartPayload::current();
    payload.put(QStringLiteral("startPayloadData"),
                start ? start->toJson() : nlohmann::ordered_json());
    return payload;
}
