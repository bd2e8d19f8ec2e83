/*
 * Carries three plain strings about the restaurant, set on construction and exposed by const
 * reference.
 */
#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// The restaurant the POS terminal belongs to.
class IikoRestaurant : public JsonSerializableModel
{
public:
    IikoRestaurant(QString name, QString companyName, QString address);

    static IikoRestaurant fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The accessors return references into this object, so they must not be kept after it is
    // destroyed.
    const QString &name() const { return m_name; }
    const QString &companyName() const { return m_companyName; }
    const QString &address() const { return m_address; }

private:
    QString m_name;
    QString m_companyName;
    QString m_address;
};
