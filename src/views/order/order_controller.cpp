/*
 * Turns the stored order into the values and rows the order view shows. rebuild() runs at
 * construction and on each context change: it takes the order, derives the total and the rows from
 * it, then emits orderChanged(). The getters work from m_order and m_total at each read, so these
 * must be in place before the signal.
 */
#include "order_controller.h"

#include "app/models/events/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/order_item_rules.h"
#include "app/view_rules/order_list_rows.h"
#include "app/view_rules/order_totals.h"

OrderController::OrderController(const ServiceAppContext &context, const ToolsMapper &mapper,
                                 const ToolsMapperDecimal &decimalMapper, ToolsEventBus &bus,
                                 QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_mapper(mapper)
    , m_decimalMapper(decimalMapper)
{
    m_contextChanges = EventBusSubscription(bus.subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged &) { rebuild(); }));
    rebuild();
}

void OrderController::rebuild()
{
    const std::optional<AppContext> &context = m_context.payload();
    // Without a context or an order an empty Order stands in, so the getters need no check of
    // their own.
    m_order = context && context->order() ? *context->order() : Order();
    // The context's own rule decides the rounding; the fallback serves only when there is no
    // context.
    const RoundingRule rule = context ? context->roundingRule() : RoundingRule::down;
    m_total = OrderTotals::totalToPay(m_order, rule, m_decimalMapper);
    m_rows.setRows(OrderListRows::build(m_order, m_decimalMapper));
    Q_EMIT orderChanged();
}

int OrderController::expectedPriceCount() const
{
    return OrderItemRules::expectedPriceCount(m_order);
}

QString OrderController::sumText() const
{
    return m_decimalMapper.roundPrice_optionalDot(m_order.getTotalPrice());
}

int OrderController::discountPlaces() const
{
    return m_decimalMapper.decimalPlaces(m_order.discountAmount());
}

QString OrderController::pointsSpentText() const
{
    return m_mapper.roundPrice_optionalDot(m_order.loyalty().orderPointsSpent());
}

int OrderController::totalPlaces() const
{
    // Uses the total that rebuild() computed with the rounding rule, not the order's price before
    // it.
    return m_decimalMapper.decimalPlaces(m_total);
}
