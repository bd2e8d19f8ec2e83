/*
 * Wraps the device attributes in a JSON object under the single key "attributes", which forms the
 * request body.
 */
#include "connect_data.h"

#include "support/json/json_write.h"

ConnectData::ConnectData(QList<Attribute> attributes)
    : m_attributes(std::move(attributes))
{}

nlohmann::ordered_json ConnectData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["attributes"] = JsonWrite::recordList(m_attributes);
    return json;
}
