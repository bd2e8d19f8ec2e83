/*
 * Passes the link and the overlay switch on to ToolsFigma. The link shown at opening stays fixed
 * in m_url, while m_text follows the field to detect real edits.
 */
#include "widget_debug_figma_controller.h"

#include "support/libs/figma/event_figma_update.h"
#include "support/libs/figma/tools_figma.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/launch.h"

WidgetDebugFigmaController::WidgetDebugFigmaController(ToolsFigma &figma, ToolsEventBus &bus,
                                                       QObject *parent)
    : QObject(parent)
    , m_figma(figma)
    , m_bus(bus)
    , m_url(figma.getFigmaUrl())
    , m_text(m_url)
    , m_isEnabled(figma.isFigmaEnabled())
{}

void WidgetDebugFigmaController::setUrl(const QString &text)
{
    // The field reports its prefilled text too: the stored link is fetched only once changed.
    if (text == m_text)
        return;
    m_text = text;
    launch(applyUrl(m_figma, text));
}

QCoro::Task<> WidgetDebugFigmaController::applyUrl(ToolsFigma &figma, QString url)
{
    co_await figma.setFigmaUrl(std::move(url));
}

void WidgetDebugFigmaController::setEnabled(bool value)
{
    m_figma.setFigmaEnabled(value);
    // Read back rather than assumed, so the switch shows what ToolsFigma holds.
    m_isEnabled = m_figma.isFigmaEnabled();
    Q_EMIT enabledChanged();
    // Posted last, so that listeners reading ToolsFigma find the new value.
    m_bus.post(EventFigmaUpdate());
}
