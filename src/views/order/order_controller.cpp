#include "order_controller.h"

#include "app/models/events/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/order_item_rules.h"
#include "app/view_rules/order_list_rows.h"
#include "app/view_rules/order_totals.h"
#include "support/registry/registry.h"

OrderController::OrderController(QObject *parent)
    : QObject(parent)
{
    m_contextChanges =
        EventBusSubscription(service<ToolsEventBus>().subscribe<EventAppContextChanged>(
            [this](const EventAppContextChanged &) { rebuild(); }));
    rebuild();
}

void OrderController::rebuild()
{
    const std::optional<AppContext> &context = service<ServiceAppContext>().payload();
    m_order = context && context->order() ? *context->order() : Order();
    const RoundingRule rule = context ? context->roundingRule() : RoundingRule::down;
    const ToolsMapperDecimal &mapper = service<ToolsMapperDecimal>();
    m_total = OrderTotals::totalToPay(m_order, rule, mapper);
    m_rows.setRows(OrderListRows::build(m_order, mapper));
    Q_EMIT orderChanged();
}

int OrderController::expectedPriceCount() const
{
    return OrderItemRules::expectedPriceCount(m_order);
}

QString OrderController::sumText() const
{
    return service<ToolsMapperDecimal>().roundPrice_optionalDot(m_order.getTotalPrice());
}

int OrderController::discountPlaces() const
{
    return service<ToolsMapperDecimal>().decimalPlaces(m_order.discountAmount());
}

QString OrderController::pointsSpentText() const
{
    return service<ToolsMapper>().roundPrice_optionalDot(m_order.loyalty().orderPointsSpent());
}

int OrderController::totalPlaces() const
{
    return service<ToolsMapperDecimal>().decimalPlaces(m_total);
}
