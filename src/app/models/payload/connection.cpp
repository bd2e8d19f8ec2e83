/*
 * Converts the terminal and component pair between JSON and two strings. Reading and writing use
 * the same two keys, so a change to one side has to be made on the other.
 */
#include "connection.h"

#include "support/json/json_read.h"

Connection::Connection(QString terminalId, QString componentName)
    : m_terminalId(std::move(terminalId))
    , m_componentName(std::move(componentName))
{}

Connection Connection::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // Read into named locals, which fixes the order: "terminal_id" is looked up before
    // "component_name".
    QString terminalId = JsonRead::string(object, "terminal_id");
    QString componentName = JsonRead::string(object, "component_name");
    return Connection(std::move(terminalId), std::move(componentName));
}

nlohmann::ordered_json Connection::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["terminal_id"] = m_terminalId.toStdString();
    json["component_name"] = m_componentName.toStdString();
    return json;
}
