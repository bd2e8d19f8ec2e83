#include "anonym_panel_controller.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

AnonymPanelController::AnonymPanelController(QObject *parent)
    : QObject(parent)
    , m_refresh([this] { rebuild(); })
{
    m_state = AnonymPanelState::fromContext(service<ServiceAppContext>().payload());
}

void AnonymPanelController::rebuild()
{
    const QString qrData = m_state.qrData;
    m_state = AnonymPanelState::fromContext(service<ServiceAppContext>().payload());
    Q_EMIT stateChanged();
    if (m_state.qrData != qrData)
        Q_EMIT qrDataChanged();
}

QString AnonymPanelController::greeting() const
{
    return service<ServiceOrvelDesign>().toUpperCaseIfDefault(m_state.greeting);
}

QString AnonymPanelController::loyaltyText() const
{
    return service<ServiceOrvelDesign>().toUpperCaseIfDefault(m_state.loyaltyText);
}
