/*
 * Holds the terminal, device and component a request names; it can be written to JSON but has no
 * reader.
 */
#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// Who a task request is about.
class TaskPayload : public JsonSerializableModel
{
public:
    // Three QString parameters in a row: the compiler won't notice swapped arguments.
    TaskPayload(QString terminalId, QString deviceName, QString componentKey);

    nlohmann::ordered_json toJson() const override;

    const QString &terminalId() const { return m_terminalId; }
    const QString &deviceName() const { return m_deviceName; }
    const QString &componentKey() const { return m_componentKey; }

private:
    QString m_terminalId;
    QString m_deviceName;
    QString m_componentKey;
};
