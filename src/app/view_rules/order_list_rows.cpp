/*
 * Flattens an order into rows from top to bottom. Each position yields its product line and
 * modifier block, and a compound one then repeats that pair for both parts, one step further in.
 * Spacing is carried forward: adding a position returns the gap that the next one puts above its
 * divider, so positions must be added in order.
 */
#include "order_list_rows.h"

#include "app/tools/tools_mapper_decimal.h"
#include "order_item_rules.h"

namespace {

constexpr int kLineGap = 12;
constexpr int kGapAfterModifiers = 17;
constexpr int kCompoundGap = 20;
constexpr int kModifiersHeaderGap = 10;
constexpr int kFirstModifierGap = 15;

} // namespace

QList<OrderListRow> OrderListRows::build(const Order &order, const ToolsMapperDecimal &mapper)
{
    QList<OrderListRow> rows;
    // Empty until the first position is added, which is how that position knows to draw no divider
    // and no gap.
    std::optional<int> dividerGap;
    for (const OrderItem &item : order.orderItems())
        dividerGap = addPosition(rows, item, dividerGap, mapper);
    return rows;
}

int OrderListRows::addPosition(QList<OrderListRow> &rows, const OrderItem &item,
                               std::optional<int> dividerGap, const ToolsMapperDecimal &mapper)
{
    const bool compound = OrderItemRules::isCompound(item);
    const QList<ModifierItem> modifiers = OrderItemRules::positionModifiers(item);
    // The head line of a compound position carries the name only; quantities and prices stand on
    // the lines of its parts.
    addProductLine(rows, item.primary(), 0, compound, dividerGap ? kLineGap : 0, dividerGap,
                   mapper);
    addModifiers(rows, modifiers, 1, mapper);
    if (compound) {
        // Dereferencing the secondary product relies on `compound`, which is true only when the
        // optional holds a value.
        for (const ProductItem *part : {&item.primary(), &*item.secondary()}) {
            addProductLine(rows, *part, 1, false, kCompoundGap, kCompoundGap, mapper);
            addModifiers(rows, part->modifiers(), 2, mapper);
        }
    }
    // For a compound position this looks at its own modifiers, not at those of its parts.
    return modifiers.isEmpty() ? kLineGap : kGapAfterModifiers;
}

void OrderListRows::addProductLine(QList<OrderListRow> &rows, const ProductItem &product,
                                   int indent, bool nameOnly, int gapBefore,
                                   std::optional<int> dividerGap, const ToolsMapperDecimal &mapper)
{
    OrderListRow row{OrderListRow::Kind::Product, indent,
                     OrderItemRules::displayName(product.name())};
    row.divided = dividerGap.has_value();
    row.dividerGap = dividerGap.value_or(0);
    row.gapBefore = gapBefore;
    if (!nameOnly) {
        row.quantity = OrderItemRules::quantityText(product.quantity(), mapper);
        row.price = mapper.roundPrice_optionalDot(product.cost());
    }
    rows.append(row);
}

void OrderListRows::addModifiers(QList<OrderListRow> &rows, const QList<ModifierItem> &modifiers,
                                 int indent, const ToolsMapperDecimal &mapper)
{
    // Without this exit a header would stand above an empty block.
    if (modifiers.isEmpty())
        return;
    OrderListRow header{OrderListRow::Kind::ModifiersHeader, indent};
    header.gapBefore = kModifiersHeaderGap;
    rows.append(header);
    // The first modifier sits 15 below the header, the following ones 12 apart.
    int gap = kFirstModifierGap;
    for (const ModifierItem &modifier : modifiers) {
        OrderListRow row{OrderListRow::Kind::Modifier, indent, modifier.name()};
        row.gapBefore = gap;
        // When this is false, both texts stay empty and the row is just a name.
        if (OrderItemRules::showsModifierPrice(modifier)) {
            row.quantity = mapper.roundPrice_optionalDot(modifier.quantity());
            row.price = OrderItemRules::modifierCostText(modifier, mapper);
            row.surcharge = modifier.cost().signum() > 0;
        }
        rows.append(row);
        gap = kLineGap;
    }
}
