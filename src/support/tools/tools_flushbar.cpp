/*
 * Hands each toast to the window as a signal with text and colour; errors and messages differ only
 * in the colour.
 */
#include "tools_flushbar.h"

#include "support/app/app_support.h"

ToolsFlushbar::ToolsFlushbar(std::chrono::milliseconds duration)
    : m_duration(duration)
{}

void ToolsFlushbar::show(const QString &text, const QColor &color)
{
    Q_EMIT showRequested(text, color);
}

void ToolsFlushbar::showError(const QString &text)
{
    show(text, AppSupport::color_flushbar_error);
}

void ToolsFlushbar::showMessage(const QString &text)
{
    show(text, AppSupport::color_flushbar_message);
}
