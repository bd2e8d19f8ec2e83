#include "client_panel_controller.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper.h"
#include "support/registry/registry.h"

ClientPanelController::ClientPanelController(QObject *parent)
    : QObject(parent)
    , m_refresh([this] { rebuild(); })
{
    m_state = ClientPanelState::fromContext(service<ServiceAppContext>().payload());
}

void ClientPanelController::rebuild()
{
    m_state = ClientPanelState::fromContext(service<ServiceAppContext>().payload());
    Q_EMIT stateChanged();
}

QString ClientPanelController::name() const
{
    return service<ServiceOrvelDesign>().toUpperCaseIfDefault(m_state.name);
}

QString ClientPanelController::message() const
{
    return service<ServiceOrvelDesign>().toUpperCaseIfDefault(
        m_state.message(service<Translate>().texts().text(QStringLiteral("recommendationsTitle"))));
}

QString ClientPanelController::balanceText() const
{
    return service<ToolsMapper>().roundPrice_optionalDot(double(m_state.pointsTotal));
}
