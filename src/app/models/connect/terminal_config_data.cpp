/*
 * Converts two independent optional settings between JSON and typed fields. Each one is written
 * only if present, so a partly filled record keeps its gaps.
 */
#include "terminal_config_data.h"

#include "support/json/json_read.h"

TerminalConfigData::TerminalConfigData(std::optional<qint64> sessionTimeoutMinutes,
                                       std::optional<QString> settingsPin)
    : m_sessionTimeoutMinutes(sessionTimeoutMinutes)
    , m_settingsPin(std::move(settingsPin))
{}

TerminalConfigData TerminalConfigData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    const auto sessionTimeoutMinutes = JsonRead::optionalInteger(object, "session_timeout_minutes");
    auto settingsPin = JsonRead::optionalString(object, "settings_pin");
    return TerminalConfigData(sessionTimeoutMinutes, std::move(settingsPin));
}

nlohmann::ordered_json TerminalConfigData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Presence is tested, not the value: a timeout of 0 is still written as 0.
    if (m_sessionTimeoutMinutes)
        json["session_timeout_minutes"] = *m_sessionTimeoutMinutes;
    if (m_settingsPin)
        json["settings_pin"] = m_settingsPin->toStdString();
    return json;
}

// Carries the timeout over into a new record; passing std::nullopt drops the PIN, and with it the
// "settings_pin" key.
TerminalConfigData TerminalConfigData::withSettingsPin(std::optional<QString> settingsPin) const
{
    return TerminalConfigData(m_sessionTimeoutMinutes, std::move(settingsPin));
}
