#include "order_controller.h"

#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/models/events/event_app_context_changed.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/order_item_rules.h"
#include "app/view_rules/order_list_rows.h"
#include "app/view_rules/order_totals.h"
#include "support/registry/registry.h"
#include "support/utils/launch.h"
#include "views/service/dialog_status.h"
#include "views/widgets/view_alert_presenter.h"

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
    m_total = OrderTotals::totalToPay(m_order, rule);
    m_rows.setRows(OrderListRows::build(m_order));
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

void OrderController::tapSettings()
{
    launch(onTapSettings(this));
}

QCoro::Task<> OrderController::onTapSettings(QPointer<QObject> view)
{
    // Always behind the PIN: without one configured the dialog opens nothing.
    const QVariant answer = co_await service<ViewAlertPresenter>().showSettingsPin();
    if (!view || !AlertSpec::isAccepted(answer))
        co_return;
    if (!service<ServicePayloads>().rootPayload())
        service<ViewAlertPresenter>().openDialog(QStringLiteral("DialogConnect"), true);
    else
        co_await DialogStatus::show();
}

void OrderController::tapDebug()
{
    launch(onTapDebug(this));
}

QCoro::Task<> OrderController::onTapDebug(QPointer<QObject> view)
{
    // A guest may double-tap too: the debug screen can reset the pairing.
    const QVariant answer = co_await service<ViewAlertPresenter>().showSettingsPin();
    if (!view || !AlertSpec::isAccepted(answer))
        co_return;
    service<ServiceOrvelDebug>().openDebugScreen();
}
