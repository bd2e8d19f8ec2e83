/*
 * Reads and writes the optional settings block of the connect answer. Conversion of the block
 * itself is left to TerminalConfigData, and a block that is absent stays absent when written.
 */
#include "terminal_config.h"

#include "support/json/json_read.h"

TerminalConfig::TerminalConfig(std::optional<TerminalConfigData> data)
    : m_data(std::move(data))
{}

TerminalConfig TerminalConfig::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    return TerminalConfig(JsonRead::optionalRecord<TerminalConfigData>(object, "data"));
}

nlohmann::ordered_json TerminalConfig::toJson() const
{
    // Starting from an explicit object makes a config without settings come out as {} instead of
    // null.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (m_data)
        json["data"] = m_data->toJson();
    return json;
}

TerminalConfig TerminalConfig::withData(std::optional<TerminalConfigData> data) const
{
    return TerminalConfig(std::move(data));
}
