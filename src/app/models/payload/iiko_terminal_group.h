#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// The terminal group of the POS terminal in the iiko installation.
class IikoTerminalGroup : public JsonSerializableModel
{
public:
    IikoTerminalGroup(QString id, QString name);

    static IikoTerminalGroup fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }

private:
    QString m_id;
    QString m_name;
};
