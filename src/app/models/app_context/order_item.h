#pragma once

#include <optional>

#include <QList>

#include "modifier_item.h"
#include "product_item.h"
#include "support/json/json_serializable_model.h"

// One position of an order; a compound position has a second product.
class OrderItem : public JsonSerializableModel
{
public:
    OrderItem() = default;
    OrderItem(qint64 itemType, ProductItem primary, std::optional<ProductItem> secondary,
              QList<ModifierItem> modifiers);

    static OrderItem fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // Both products with their modifiers plus the position's own modifiers.
    Decimal getTotalPrice() const;

    // The kind of position as the POS sends it; carried, not interpreted.
    qint64 itemType() const { return m_itemType; }
    const ProductItem &primary() const { return m_primary; }
    const std::optional<ProductItem> &secondary() const { return m_secondary; }
    const QList<ModifierItem> &modifiers() const { return m_modifiers; }

private:
    qint64 m_itemType = 0;
    ProductItem m_primary;
    std::optional<ProductItem> m_secondary;
    QList<ModifierItem> m_modifiers;
};
