#pragma once

#include <memory>
#include <vector>

#include "log_event.h"

// Hands each output event to every output, in list order.
class MultiOutput : public LogOutput
{
public:
    explicit MultiOutput(std::vector<std::shared_ptr<LogOutput>> outputs);
    void output(const OutputEvent &event) override;

private:
    std::vector<std::shared_ptr<LogOutput>> m_outputs;
};

// The leveled logger: builds the event (credentials masked, the line cut to its cap), filters,
// prints and fans out. An output that throws is reported on standard output and logging goes
// on.
class Logger
{
public:
    Logger(std::unique_ptr<LogFilter> filter, std::unique_ptr<LogPrinter> printer,
           std::shared_ptr<LogOutput> output,
           std::vector<std::shared_ptr<LogOutput>> additionalOutputs = {});

    void log(LogLevel level, const QString &message, std::optional<QString> error = {});

    // The outputs handed in besides the cache and the file, kept so that re-registration
    // does not silently drop them (log shipping lives there).
    const std::vector<std::shared_ptr<LogOutput>> &additionalOutputs() const
    {
        return m_additionalOutputs;
    }

private:
    std::unique_ptr<LogFilter> m_filter;
    std::unique_ptr<LogPrinter> m_printer;
    std::shared_ptr<LogOutput> m_output;
    std::vector<std::shared_ptr<LogOutput>> m_additionalOutputs;
};
