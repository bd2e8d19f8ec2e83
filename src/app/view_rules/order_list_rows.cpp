#include "order_list_rows.h"

#include "app/tools/tools_mapper_decimal.h"
#include "order_item_rules.h"
#include "support/registry/registry.h"

namespace {

constexpr int kLineGap = 12;
constexpr int kGapAfterModifiers = 17;
constexpr int kCompoundGap = 20;
constexpr int kModifiersHeaderGap = 10;
constexpr int kFirstModifierGap = 15;

} // namespace

QList<OrderListRow> OrderListRows::build(const Order &order)
{
    QList<OrderListRow> rows;
    const QList<OrderItem> &items = order.orderItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        addPosition(rows, items[i], i == 0, i == items.size() - 1);
    return rows;
}

void OrderListRows::addPosition(QList<OrderListRow> &rows, const OrderItem &item, bool isFirst,
                                bool isLast)
{
    const bool compound = OrderItemRules::isCompound(item);
    const QList<ModifierItem> modifiers = OrderItemRules::positionModifiers(item);
    addProductLine(rows, item.primary(), 0, compound, isFirst ? 0 : kLineGap);
    addModifiers(rows, modifiers, 1);
    if (compound) {
        for (const ProductItem *part : {&item.primary(), &*item.secondary()}) {
            rows.append({OrderListRow::Kind::Divider, 1, {}, {}, {}, false, kCompoundGap});
            addProductLine(rows, *part, 1, false, kCompoundGap);
            addModifiers(rows, part->modifiers(), 2);
        }
    }
    if (!isLast) {
        const int gap = modifiers.isEmpty() ? kLineGap : kGapAfterModifiers;
        rows.append({OrderListRow::Kind::PositionDivider, 0, {}, {}, {}, false, gap});
    }
}

void OrderListRows::addProductLine(QList<OrderListRow> &rows, const ProductItem &product,
                                   int indent, bool nameOnly, int gapBefore)
{
    OrderListRow row{OrderListRow::Kind::Product, indent,
                     OrderItemRules::displayName(product.name())};
    row.gapBefore = gapBefore;
    if (!nameOnly) {
        row.quantity = OrderItemRules::quantityText(product.quantity());
        row.price = service<ToolsMapperDecimal>().roundPrice_optionalDot(product.cost());
    }
    rows.append(row);
}

void OrderListRows::addModifiers(QList<OrderListRow> &rows, const QList<ModifierItem> &modifiers,
                                 int indent)
{
    if (modifiers.isEmpty())
        return;
    rows.append(
        {OrderListRow::Kind::ModifiersHeader, indent, {}, {}, {}, false, kModifiersHeaderGap});
    int gap = kFirstModifierGap;
    for (const ModifierItem &modifier : modifiers) {
        OrderListRow row{OrderListRow::Kind::Modifier, indent, modifier.name()};
        row.gapBefore = gap;
        if (OrderItemRules::showsModifierPrice(modifier)) {
            row.quantity =
                service<ToolsMapperDecimal>().roundPrice_optionalDot(modifier.quantity());
            row.price = OrderItemRules::modifierCostText(modifier);
            row.surcharge = modifier.cost().signum() > 0;
        }
        rows.append(row);
        gap = kLineGap;
    }
}
