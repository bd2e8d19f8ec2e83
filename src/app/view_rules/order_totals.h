#pragma once

#include "app/models/app_context/order.h"
#include "app/models/app_context/rounding_rule.h"
#include "support/json/decimal.h"

class ToolsMapperDecimal;

// The amount the guest pays for an order.
class OrderTotals
{
public:
    // Sum minus discount minus spent points (counted to the kopeck), rounded by the rule.
    static Decimal totalToPay(const Order &order, RoundingRule rule,
                              const ToolsMapperDecimal &mapper);
    // Points are a real; they count as the decimal of their two-digit text.
    static Decimal pointsAsDecimal(double points);
};
