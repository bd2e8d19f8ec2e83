/*
 * Turns the stored context into the anonymous panel's state and serves its texts through the
 * design's capitals rule. The constructor takes a first snapshot, and m_refresh is given rebuild()
 * to replace it; the getters read from that snapshot.
 */
#include "anonym_panel_controller.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"

AnonymPanelController::AnonymPanelController(const ServiceAppContext &context,
                                             const ServiceOrvelDesign &design, ToolsEventBus &bus,
                                             QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_design(design)
    , m_refresh(bus, [this] { rebuild(); })
{
    m_state = AnonymPanelState::fromContext(m_context.payload());
}

void AnonymPanelController::rebuild()
{
    // Kept from before the state is replaced, so the old data can be compared with the new.
    const QString qrData = m_state.qrData;
    m_state = AnonymPanelState::fromContext(m_context.payload());
    Q_EMIT stateChanged();
    if (m_state.qrData != qrData)
        Q_EMIT qrDataChanged();
}

QString AnonymPanelController::greeting() const
{
    return m_design.toUpperCaseIfDefault(m_state.greeting);
}

QString AnonymPanelController::loyaltyText() const
{
    return m_design.toUpperCaseIfDefault(m_state.loyaltyText);
}
