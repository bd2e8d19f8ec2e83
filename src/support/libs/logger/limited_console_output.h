#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "log_event.h"

// The in-memory cache of the newest events, shown by the logs viewer and replayed when the
// logger is rebuilt. It never holds more than the limit; once over, it drops a whole block.
// It is bounded in bytes as well, for lines near the line cap: past the byte limit the oldest
// events go, and one notice, standing first in the cache, counts all that went that way.
class LimitedConsoleOutput : public LogOutput
{
public:
    // Some thousand lines of the line cap; ordinary lines never come near it.
    static constexpr qint64 kDefaultMaxBytes = 4 * 1024 * 1024;

    explicit LimitedConsoleOutput(int limit = 1000, double trimFraction = 0.1,
                                  qint64 maxBytes = kDefaultMaxBytes);

    void output(const OutputEvent &event) override;
    // A copy of the cache, oldest first, behind the notice of what the byte limit dropped.
    std::vector<OutputEvent> getCash() const;
    int limit() const { return m_limit; }
    qint64 maxBytes() const { return m_maxBytes; }
    // What the cached events hold in memory, the notice included.
    qint64 heldBytes() const;

private:
    void trimBytes();

    std::deque<OutputEvent> m_cache;
    int m_limit;
    double m_trimFraction;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::optional<OutputEvent> m_dropNotice;
    qint64 m_droppedEvents = 0;
    qint64 m_droppedBytes = 0;
};
