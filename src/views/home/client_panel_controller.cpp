/*
 * Holds a snapshot of the client panel's state taken from the stored context, and formats it when
 * a property is read. The constructor fills it without a signal; rebuild(), handed to m_refresh,
 * replaces it and then emits stateChanged(), the one notification the properties share.
 */
#include "client_panel_controller.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper.h"

ClientPanelController::ClientPanelController(const ServiceAppContext &context,
                                             const ServiceOrvelDesign &design,
                                             const Translate &translate, const ToolsMapper &mapper,
                                             ToolsEventBus &bus, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_design(design)
    , m_translate(translate)
    , m_mapper(mapper)
    , m_refresh(bus, [this] { rebuild(); })
{
    m_state = ClientPanelState::fromContext(m_context.payload());
}

void ClientPanelController::rebuild()
{
    m_state = ClientPanelState::fromContext(m_context.payload());
    Q_EMIT stateChanged();
}

QString ClientPanelController::name() const
{
    return m_design.toUpperCaseIfDefault(m_state.name);
}

QString ClientPanelController::message() const
{
    // The translated recommendations title is handed to the state, which supplies the message;
    // capitals are applied last, so they cover whatever text comes back.
    return m_design.toUpperCaseIfDefault(
        m_state.message(m_translate.texts().text(QStringLiteral("recommendationsTitle"))));
}

QString ClientPanelController::balanceText() const
{
    return m_mapper.roundPrice_optionalDot(double(m_state.pointsTotal));
}
