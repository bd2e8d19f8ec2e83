#pragma once

#include <deque>

#include "log_event.h"

// The in-memory cache of the newest events, shown by the logs viewer and replayed when the
// logger is rebuilt. It never holds more than the limit; once over, it drops a whole block.
class LimitedConsoleOutput : public LogOutput
{
public:
    explicit LimitedConsoleOutput(int limit = 1000, double trimFraction = 0.1);

    void output(const OutputEvent &event) override;
    // A copy of the cache, oldest first.
    std::vector<OutputEvent> getCash() const;
    int limit() const { return m_limit; }

private:
    std::deque<OutputEvent> m_cache;
    int m_limit;
    double m_trimFraction;
};
