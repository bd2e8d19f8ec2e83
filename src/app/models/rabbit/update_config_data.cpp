/*
 * Converts a settings update for one screen between JSON and the record. The address fields are
 * plain strings, and the settings are a nested TerminalConfigData that does its own conversion.
 */
#include "update_config_data.h"

#include "support/json/json_read.h"

UpdateConfigData::UpdateConfigData(QString terminalId, QString key, TerminalConfigData data)
    : m_terminalId(std::move(terminalId))
    , m_key(std::move(key))
    , m_data(std::move(data))
{}

UpdateConfigData UpdateConfigData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString terminalId = JsonRead::string(object, "terminal_id");
    QString key = JsonRead::string(object, "key");
    // The settings object is asked for as a record, not an optional one, though its fields may
    // each be absent; an empty object therefore yields a record without settings.
    auto data = JsonRead::record<TerminalConfigData>(object, "data");
    return UpdateConfigData(std::move(terminalId), std::move(key), std::move(data));
}

nlohmann::ordered_json UpdateConfigData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["terminal_id"] = m_terminalId.toStdString();
    json["key"] = m_key.toStdString();
    json["data"] = m_data.toJson();
    return json;
}
