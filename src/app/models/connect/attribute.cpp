/*
 * Pairs a key with a JSON value of any kind and writes them as an object with "key" and "value".
 */
#include "attribute.h"

Attribute::Attribute(QString key, nlohmann::ordered_json value)
    : m_key(std::move(key))
    , m_value(std::move(value))
{}

nlohmann::ordered_json Attribute::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["key"] = m_key.toStdString();
    json["value"] = m_value;
    return json;
}
