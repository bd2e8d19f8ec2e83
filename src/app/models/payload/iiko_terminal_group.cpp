/*
 * Converts a terminal group's id and name between JSON and the record, using the same two keys
 * both ways.
 */
#include "iiko_terminal_group.h"

#include "support/json/json_read.h"

IikoTerminalGroup::IikoTerminalGroup(QString id, QString name)
    : m_id(std::move(id))
    , m_name(std::move(name))
{}

IikoTerminalGroup IikoTerminalGroup::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString id = JsonRead::string(object, "id");
    QString name = JsonRead::string(object, "name");
    // The locals are moved from here, so they must not be read after this line.
    return IikoTerminalGroup(std::move(id), std::move(name));
}

nlohmann::ordered_json IikoTerminalGroup::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = m_id.toStdString();
    json["name"] = m_name.toStdString();
    return json;
}
