/*
 * Computes the amount due, turning the spent points from a real into a decimal before subtracting
 * them.
 */
#include "order_totals.h"

#include <cmath>

#include "app/tools/tools_mapper_decimal.h"

Decimal OrderTotals::pointsAsDecimal(double points)
{
    // NaN and infinity have no decimal text, so they count as a default Decimal.
    if (!std::isfinite(points))
        return Decimal();
    return Decimal::parse(QString::number(points, 'f', 2));
}

Decimal OrderTotals::totalToPay(const Order &order, RoundingRule rule,
                                const ToolsMapperDecimal &mapper)
{
    // Rounding comes last and once: 500 - 50 - 20.50 reaches the rule as 429.50.
    const Decimal total = order.getTotalPrice() - order.discountAmount() -
                          pointsAsDecimal(order.loyalty().orderPointsSpent());
    return mapper.roundByRule(total, rule);
}
