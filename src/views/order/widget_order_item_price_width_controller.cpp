/*
 * Collects reported widths until the expected number is reached, then publishes the largest. With
 * 3 expected, reports of 40, 55 and 48 put 55 in force on the third.
 */
#include "widget_order_item_price_width_controller.h"

#include "support/libs/logger/logger_extension.h"

void WidgetOrderItemPriceWidthController::setExpectedCount(int count)
{
    if (m_expectedCount == count)
        return;
    m_expectedCount = count;
    Q_EMIT expectedCountChanged();
}

void WidgetOrderItemPriceWidthController::checkWidth(qreal width)
{
    // Reports after a complete set are ignored until `reset()` or `restart()`.
    if (m_fullCreated)
        return;
    ++m_measuredCount;
    m_maxWidth = qMax(m_maxWidth, width);
    if (m_measuredCount != m_expectedCount)
        return;
    m_fullCreated = true;
    logI(QStringLiteral("Orders fullCreated maxWidth[%1]")
             .arg(m_maxWidth == 0 ? QStringLiteral("null") : QString::number(m_maxWidth)));
    if (m_widthInForce == m_maxWidth)
        return;
    m_widthInForce = m_maxWidth;
    Q_EMIT widthInForceChanged();
}

void WidgetOrderItemPriceWidthController::reset()
{
    m_maxWidth = 0;
    m_measuredCount = 0;
    m_fullCreated = false;
    setExpectedCount(0);
    if (m_widthInForce == 0)
        return;
    m_widthInForce = 0;
    Q_EMIT widthInForceChanged();
}

void WidgetOrderItemPriceWidthController::restart(int expectedCount)
{
    m_maxWidth = 0;
    m_measuredCount = 0;
    m_fullCreated = false;
    setExpectedCount(expectedCount);
    // Sent last, because cells may report at once and must find the counters cleared and the new
    // count set.
    Q_EMIT restarted();
}
