/*
 * Decides which modifiers and texts an order position shows. The rules keep no state, and amounts
 * are written by the mapper the caller passes in.
 */
#include "order_item_rules.h"

#include <QRegularExpression>

#include "app/tools/tools_mapper_decimal.h"

bool OrderItemRules::isCompound(const OrderItem &item)
{
    return item.secondary().has_value() && !item.secondary()->isEmpty();
}

QList<ModifierItem> OrderItemRules::positionModifiers(const OrderItem &item)
{
    QList<ModifierItem> modifiers = item.modifiers();
    // The product's modifiers are left out for a compound position because the row builder lists
    // them under each part; adding them here would show them twice.
    if (!isCompound(item))
        modifiers += item.primary().modifiers();
    return modifiers;
}

QString OrderItemRules::displayName(const QString &name)
{
    // "Tea [0.5 l]" becomes "Tea"; a bracket that is never closed does not match and stays.
    static const QRegularExpression bracketed(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*"));
    return QString(name).remove(bracketed).trimmed();
}

QString OrderItemRules::quantityText(const Decimal &quantity, const ToolsMapperDecimal &mapper)
{
    if (quantity == Decimal(1))
        return {};
    return mapper.roundPrice_optionalDot(quantity);
}

bool OrderItemRules::showsModifierPrice(const ModifierItem &modifier)
{
    return modifier.quantity().signum() > 0;
}

QString OrderItemRules::modifierCostText(const ModifierItem &modifier,
                                         const ToolsMapperDecimal &mapper)
{
    const QString cost = mapper.roundPrice_optionalDot(modifier.cost());
    // Zero and negative costs get no plus sign.
    return modifier.cost().signum() > 0 ? QStringLiteral("+ ") + cost : cost;
}

int OrderItemRules::expectedPriceCount(const Order &order)
{
    int count = 0;
    // Modifiers of the products are not counted: two positions with 2 and 0 modifiers of their own
    // give 3 + 1 = 4.
    for (const OrderItem &item : order.orderItems())
        count += 1 + int(item.modifiers().size());
    return count;
}
