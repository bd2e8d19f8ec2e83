/*
 * Stores the three identifying strings of a task request and writes them out as one flat object.
 */
#include "task_payload.h"

#include <nlohmann/json.hpp>

TaskPayload::TaskPayload(QString terminalId, QString deviceName, QString componentKey)
    : m_terminalId(std::move(terminalId))
    , m_deviceName(std::move(deviceName))
    , m_componentKey(std::move(componentKey))
{}

nlohmann::ordered_json TaskPayload::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // No field is skipped when empty, so the object has the same three keys for each request.
    json["terminal_id"] = m_terminalId.toStdString();
    json["device_name"] = m_deviceName.toStdString();
    json["component_key"] = m_componentKey.toStdString();
    return json;
}
