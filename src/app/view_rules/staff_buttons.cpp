/*
 * Pairs a flag with a one-shot timer: a double tap flips the flag, and the timer clears it.
 */
#include "staff_buttons.h"

StaffButtons::StaffButtons(std::chrono::milliseconds hideAfter, QObject *parent)
    : QObject(parent)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(hideAfter);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setVisible(false); });
}

void StaffButtons::onDoubleTap()
{
    // Stopped first, so a pending timeout cannot outlive the showing it was started for.
    m_hideTimer.stop();
    setVisible(!m_visible);
    if (m_visible)
        m_hideTimer.start();
}

void StaffButtons::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}
