/*
 * Describes a recommended dish as a value that is set by the constructor or fromJson and then read
 * through const references, which are valid as long as the object lives. Loyalty keeps a list of
 * these.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "support/json/decimal.h"
#include "support/json/json_serializable_model.h"

// A dish recommended to the guest.
class Recommendation : public JsonSerializableModel
{
public:
    Recommendation() = default;
    // Price comes before weight; both are Decimal, so swapping them compiles without complaint.
    Recommendation(QString name, QStringList tags, QString imageUrl, Decimal price, Decimal weight,
                   QString weightType);

    static Recommendation fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QString &name() const { return m_name; }
    const QStringList &tags() const { return m_tags; }
    const QString &imageUrl() const { return m_imageUrl; }
    const Decimal &price() const { return m_price; }
    const Decimal &weight() const { return m_weight; }
    // The unit of `weight` as the POS sends it.
    const QString &weightType() const { return m_weightType; }

private:
    QString m_name;
    QStringList m_tags;
    QString m_imageUrl;
    Decimal m_price;
    Decimal m_weight;
    QString m_weightType;
};
