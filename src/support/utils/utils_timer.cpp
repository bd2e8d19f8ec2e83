/*
 * Drives a repeating QTimer whose timeout hands this object to the callback, which can thus cancel
 * or restart it.
 */
#include "utils_timer.h"

UtilsTimer::UtilsTimer(std::chrono::milliseconds duration, Callback callback)
    : m_duration(duration)
    , m_callback(std::move(callback))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_callback(*this); });
}

void UtilsTimer::start()
{
    m_timer.stop();
    m_timer.start(m_duration);
}

void UtilsTimer::cancel()
{
    m_timer.stop();
}
