#pragma once

#include <QList>
#include <QString>

#include "modifier_item.h"
#include "support/json/decimal.h"
#include "support/json/json_serializable_model.h"

// The product of an order position.
class ProductItem : public JsonSerializableModel
{
public:
    ProductItem() = default;
    ProductItem(QString name, Decimal quantity, Decimal price, Decimal cost,
                QList<ModifierItem> modifiers);

    static ProductItem fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The line cost as the POS computed it plus the costs of the product's own modifiers.
    Decimal getTotalPrice() const;
    // Nothing worth showing: no name, no modifiers, quantity 0 or 1 and price 0. The order
    // list treats such a secondary product as absent.
    bool isEmpty() const;

    // As the POS sends it, bracketed fragments included.
    const QString &name() const { return m_name; }
    const Decimal &quantity() const { return m_quantity; }
    const Decimal &price() const { return m_price; }
    const Decimal &cost() const { return m_cost; }
    const QList<ModifierItem> &modifiers() const { return m_modifiers; }

private:
    QString m_name;
    Decimal m_quantity;
    Decimal m_price;
    Decimal m_cost;
    QList<ModifierItem> m_modifiers;
};
