#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// How the terminal backend knows the POS terminal's plugin: the terminal and component path
// parameters of the subscribe task, and the terminal a context message must name.
class Connection : public JsonSerializableModel
{
public:
    Connection(QString terminalId, QString componentName);

    static Connection fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QString &terminalId() const { return m_terminalId; }
    const QString &componentName() const { return m_componentName; }

private:
    QString m_terminalId;
    QString m_componentName;
};
