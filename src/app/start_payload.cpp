/*
 * Reads a pairing payload from the command line and keeps it for the process. tryParse() only
 * reads and returns; apply() puts the result into the single static behind stored() and passes a
 * present one on to ServicePayloads. current() gives later readers that same stored object.
 */
#include "start_payload.h"

#include <nlohmann/json.hpp>

#include "app/services/service_payloads.h"
#include "support/json/json_parser.h"
#include "support/json/json_read.h"
#include "support/libs/logger/logger_extension.h"

namespace {
// A command-line payload is not a pairing code with a countdown.
constexpr qint64 kCommandLineSecondsLeft = 1;
} // namespace

std::optional<PayloadData> StartPayload::tryParse(const QStringList &args,
                                                  std::source_location caller)
{
    logI(QStringLiteral("tryParsePayloadData in args [") + args.join(QStringLiteral(", ")) +
             QLatin1Char(']'),
         caller);
    if (args.isEmpty()) {
        logI(QStringLiteral("Args is empty skip"), caller);
        return std::nullopt;
    }
    try {
        const nlohmann::ordered_json json =
            JsonParser::parse(args.join(QLatin1Char(' ')).toStdString());
        JsonRead::object(json);
        // Dumped before fromJson() so that both log lines can use it; a step1 line without a step2
        // line means the conversion threw.
        const QString text = QString::fromStdString(json.dump());
        logI(QStringLiteral("step1 json ") + text, caller);
        PayloadData data = PayloadData::fromJson(json);
        logI(QStringLiteral("step2 payload ") + text, caller);
        return data;
    } catch (const std::exception &e) {
        logE(QStringLiteral("Error parse args"), e, caller);
        return std::nullopt;
    }
}

void StartPayload::apply(std::optional<PayloadData> data, ServicePayloads &payloads)
{
    // An absent value is stored too, so it clears an earlier payload here while `payloads` is left
    // untouched.
    stored() = std::move(data);
    if (stored())
        payloads.setData(RootPayload(kCommandLineSecondsLeft, *stored()));
}

const std::optional<PayloadData> &StartPayload::current()
{
    return stored();
}

std::optional<PayloadData> &StartPayload::stored()
{
    static std::optional<PayloadData> data;
    return data;
}
