#include "widget_debug_figma_controller.h"

#include "support/libs/figma/event_figma_update.h"
#include "support/libs/figma/tools_figma.h"
#include "support/registry/registry.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/launch.h"

WidgetDebugFigmaController::WidgetDebugFigmaController(QObject *parent)
    : QObject(parent)
    , m_url(service<ToolsFigma>().getFigmaUrl())
    , m_text(m_url)
    , m_isEnabled(service<ToolsFigma>().isFigmaEnabled())
{}

void WidgetDebugFigmaController::setUrl(const QString &text)
{
    // The field reports its prefilled text too: the stored link is fetched only once changed.
    if (text == m_text)
        return;
    m_text = text;
    launch(applyUrl(text));
}

QCoro::Task<> WidgetDebugFigmaController::applyUrl(QString url)
{
    co_await service<ToolsFigma>().setFigmaUrl(std::move(url));
}

void WidgetDebugFigmaController::setEnabled(bool value)
{
    ToolsFigma &figma = service<ToolsFigma>();
    figma.setFigmaEnabled(value);
    m_isEnabled = figma.isFigmaEnabled();
    Q_EMIT enabledChanged();
    service<ToolsEventBus>().post(EventFigmaUpdate());
}
