#pragma once

#include <QList>
#include <QString>

#include "app/models/app_context/order.h"
#include "app/models/app_context/order_item.h"

class ToolsMapperDecimal;

// How one order position is laid out: which modifiers go where, what its texts read.
class OrderItemRules
{
public:
    // A second product that has anything to show.
    static bool isCompound(const OrderItem &item);
    // The position's own modifiers, then, for a simple position, those of its product.
    static QList<ModifierItem> positionModifiers(const OrderItem &item);
    // The name without bracketed fragments and the blanks around them.
    static QString displayName(const QString &name);
    // Empty for a quantity of exactly 1.
    static QString quantityText(const Decimal &quantity, const ToolsMapperDecimal &mapper);
    // A modifier with no quantity shows its name only.
    static bool showsModifierPrice(const ModifierItem &modifier);
    // "+ 30" for a surcharge, the bare amount otherwise.
    static QString modifierCostText(const ModifierItem &modifier, const ToolsMapperDecimal &mapper);
    // Price cells of a list: one per position and one per position's own modifier.
    static int expectedPriceCount(const Order &order);
};
