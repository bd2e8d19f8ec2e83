#include "limited_console_output.h"

LimitedConsoleOutput::LimitedConsoleOutput(int limit, double trimFraction)
    : m_limit(limit)
    , m_trimFraction(trimFraction)
{}

void LimitedConsoleOutput::output(const OutputEvent &event)
{
    m_cache.push_back(event);
    if (int(m_cache.size()) <= m_limit)
        return;
    const double keep = m_limit * (1.0 - m_trimFraction);
    while (double(m_cache.size()) > keep)
        m_cache.pop_front();
}

std::vector<OutputEvent> LimitedConsoleOutput::getCash() const
{
    return {m_cache.begin(), m_cache.end()};
}
