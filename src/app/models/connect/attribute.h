#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include "support/json/json_serializable_model.h"

// One key/value pair describing the device in the connect call.
class Attribute : public JsonSerializableModel
{
public:
    Attribute(QString key, nlohmann::ordered_json value);

    nlohmann::ordered_json toJson() const override;

    const QString &key() const { return m_key; }
    const nlohmann::ordered_json &value() const { return m_value; }

private:
    QString m_key;
    nlohmann::ordered_json m_value;
};
