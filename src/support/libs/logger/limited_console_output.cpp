/*
 * Keeps recent printed events in a deque, newest at the back, with a running byte total that
 * changes on each push and pop. Every new event is added first and then checked against the count
 * limit and the byte limit, in that order. Only the byte limit leaves a notice, which is stored
 * outside the deque and placed in front when the cache is copied out.
 */
#include "limited_console_output.h"

#include "support_printer.h"

LimitedConsoleOutput::LimitedConsoleOutput(int limit, double trimFraction, qint64 maxBytes)
    : m_limit(limit)
    , m_trimFraction(trimFraction)
    , m_maxBytes(maxBytes)
{}

void LimitedConsoleOutput::output(const OutputEvent &event)
{
    m_cache.push_back(event);
    m_bytes += event.heldBytes();
    if (int(m_cache.size()) > m_limit) {
        // With a limit of 1000 and a fraction of 0.1, event 1001 makes the loop drop 101 events,
        // leaving 900.
        const double keep = m_limit * (1.0 - m_trimFraction);
        while (double(m_cache.size()) > keep) {
            m_bytes -= m_cache.front().heldBytes();
            m_cache.pop_front();
        }
    }
    if (heldBytes() > m_maxBytes)
        trimBytes();
}

void LimitedConsoleOutput::trimBytes()
{
    // A block at once, as with the count, so that a run of long lines does not trim each time.
    const double keep = double(m_maxBytes) * (1.0 - m_trimFraction);
    std::chrono::system_clock::time_point newestDropped = std::chrono::system_clock::now();
    // The previous notice still counts in the total here; an event larger than the target by
    // itself is dropped too, leaving the cache empty.
    while (!m_cache.empty() && double(heldBytes()) > keep) {
        const qint64 bytes = m_cache.front().heldBytes();
        newestDropped = m_cache.front().origin.time;
        m_bytes -= bytes;
        m_droppedBytes += bytes;
        ++m_droppedEvents;
        m_cache.pop_front();
    }
    // It stands where the dropped lines stood: before every line still cached.
    LogEvent notice{LogLevel::Warning,
                    QStringLiteral("[LimitedConsoleOutput.output] Старые строки лога удалены сверх "
                                   "лимита памяти строк[%1] байт[%2] лимитБайт[%3]")
                        .arg(m_droppedEvents)
                        .arg(m_droppedBytes)
                        .arg(m_maxBytes),
                    std::nullopt, newestDropped};
    // Braced initializers run left to right, so the notice is printed before it is moved from.
    m_dropNotice = OutputEvent{SupportPrinter().log(notice), std::move(notice)};
}

std::vector<OutputEvent> LimitedConsoleOutput::getCash() const
{
    std::vector<OutputEvent> events;
    events.reserve(m_cache.size() + 1);
    if (m_dropNotice)
        events.push_back(*m_dropNotice);
    events.insert(events.end(), m_cache.begin(), m_cache.end());
    return events;
}

qint64 LimitedConsoleOutput::heldBytes() const
{
    return m_bytes + (m_dropNotice ? m_dropNotice->heldBytes() : 0);
}
