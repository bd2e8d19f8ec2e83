#include "order_totals.h"

#include <cmath>

#include "app/tools/tools_mapper_decimal.h"
#include "support/registry/registry.h"

Decimal OrderTotals::pointsAsDecimal(double points)
{
    if (!std::isfinite(points))
        return Decimal();
    return Decimal::parse(QString::number(points, 'f', 2));
}

Decimal OrderTotals::totalToPay(const Order &order, RoundingRule rule)
{
    const Decimal total = order.getTotalPrice() - order.discountAmount() -
                          pointsAsDecimal(order.loyalty().orderPointsSpent());
    return service<ToolsMapperDecimal>().roundByRule(total, rule);
}
