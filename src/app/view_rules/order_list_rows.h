#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/app_context/order.h"

class ToolsMapperDecimal;

// One drawn line of the order list. The list is laid out as a flat column of these so the
// view only stacks them; gaps are in unscaled design units.
struct OrderListRow
{
    enum class Kind { Product, ModifiersHeader, Modifier };

    Kind kind = Kind::Product;
    // Indentation steps of 20 units: compound parts and modifier blocks step in.
    int indent = 0;
    QString name;
    // Empty when nothing is shown in the column.
    QString quantity;
    // Without the currency sign; empty when the line shows its name only.
    QString price;
    // A modifier whose cost is added on top of the product.
    bool surcharge = false;
    // The line opens a position after the first, or a part of a compound position: a divider
    // at its indentation comes first, `dividerGap` below what precedes it.
    bool divided = false;
    int dividerGap = 0;
    // Between what precedes the line (its divider, if any) and the line.
    int gapBefore = 0;

    bool showsPrice() const { return !price.isEmpty(); }
    bool operator==(const OrderListRow &) const = default;
};

class OrderListRows
{
public:
    // `mapper` writes the quantities and prices.
    static QList<OrderListRow> build(const Order &order, const ToolsMapperDecimal &mapper);

private:
    // Returns the gap above the divider that separates the next position from this one.
    static int addPosition(QList<OrderListRow> &rows, const OrderItem &item,
                           std::optional<int> dividerGap, const ToolsMapperDecimal &mapper);
    static void addProductLine(QList<OrderListRow> &rows, const ProductItem &product, int indent,
                               bool nameOnly, int gapBefore, std::optional<int> dividerGap,
                               const ToolsMapperDecimal &mapper);
    static void addModifiers(QList<OrderListRow> &rows, const QList<ModifierItem> &modifiers,
                             int indent, const ToolsMapperDecimal &mapper);
};
