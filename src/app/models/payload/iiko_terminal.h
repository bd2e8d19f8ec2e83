/*
 * Pairs an identifier with a name as two strings that are converted from and to JSON.
 */
#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// The POS terminal as the iiko installation names it.
class IikoTerminal : public JsonSerializableModel
{
public:
    // Both parameters are QString: a swapped pair compiles unnoticed.
    IikoTerminal(QString id, QString name);

    static IikoTerminal fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }

private:
    QString m_id;
    QString m_name;
};
