/*
 * Remembers when the loop last turned and when the oldest unpresented frame began, and measures
 * both against the limits when asked.
 */
#include "ui_liveness.h"

UiLiveness::UiLiveness(Limits limits, Time start)
    : m_limits(limits)
    , m_lastTurn(start)
{}

void UiLiveness::onLoopTurned(Time now)
{
    m_lastTurn = now;
}

void UiLiveness::onFrameBegun(Time now)
{
    if (!m_framePendingSince)
        m_framePendingSince = now;
}

void UiLiveness::onFramePresented(Time)
{
    m_framePendingSince.reset();
}

bool UiLiveness::isAlive(Time now) const
{
    return *stallOf(now) == '\0';
}

const char *UiLiveness::stallOf(Time now) const
{
    // Checked first, so a double stall reads "eventLoop"; a silence of exactly the limit still
    // passes.
    if (now - m_lastTurn > m_limits.loopSilence)
        return "eventLoop";
    if (m_framePendingSince && now - *m_framePendingSince > m_limits.framePending)
        return "frame";
    return "";
}
