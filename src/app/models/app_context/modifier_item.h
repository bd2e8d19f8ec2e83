#pragma once

#include <QList>
#include <QString>

#include "support/json/decimal.h"
#include "support/json/json_serializable_model.h"

// A modifier of a position or of a product.
class ModifierItem : public JsonSerializableModel
{
public:
    ModifierItem() = default;
    ModifierItem(QString name, Decimal quantity, Decimal price, Decimal cost);

    static ModifierItem fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The sum of the modifiers' costs; 0 for none.
    static Decimal getTotalPrice(const QList<ModifierItem> &modifiers);

    const QString &name() const { return m_name; }
    const Decimal &quantity() const { return m_quantity; }
    const Decimal &price() const { return m_price; }
    const Decimal &cost() const { return m_cost; }

private:
    QString m_name;
    Decimal m_quantity;
    Decimal m_price;
    Decimal m_cost;
};
