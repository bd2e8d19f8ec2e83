/*
 * Turns a log call into a masked, capped and timestamped event, then passes it through the filter
 * and the printer to a single output. That output may be a fan-out which forwards the event to
 * several others. Exceptions from the output stop here, so they do not reach the code that logged.
 */
#include "logger.h"

#include <cstdio>
#include <exception>

#include "log_line_cap.h"
#include "support/tools/credential_mask.h"

MultiOutput::MultiOutput(std::vector<std::shared_ptr<LogOutput>> outputs)
    : m_outputs(std::move(outputs))
{}

void MultiOutput::output(const OutputEvent &event)
{
    for (const auto &output : m_outputs)
        output->output(event);
}

// The filter, the printer and the output must not be null, as log() uses them unchecked. The
// additional outputs are only stored: log() writes to `output` alone.
Logger::Logger(std::unique_ptr<LogFilter> filter, std::unique_ptr<LogPrinter> printer,
               std::shared_ptr<LogOutput> output,
               std::vector<std::shared_ptr<LogOutput>> additionalOutputs)
    : m_filter(std::move(filter))
    , m_printer(std::move(printer))
    , m_output(std::move(output))
    , m_additionalOutputs(std::move(additionalOutputs))
{}

void Logger::log(LogLevel level, const QString &message, std::optional<QString> error)
{
    // Every output (the cache, the file, log shipping) gets the line with credentials masked.
    LogEvent event{level, CredentialMask::mask(message),
                   error ? std::optional(CredentialMask::mask(*error)) : std::nullopt,
                   std::chrono::system_clock::now()};
    // Masked first: a cut through a credential would leave its beginning unmasked.
    LogLineCap::apply(event);
    if (!m_filter->shouldLog(event))
        return;
    QStringList lines = m_printer->log(event);
    // A printer can suppress an event by returning no lines.
    if (lines.isEmpty())
        return;
    try {
        m_output->output(OutputEvent{std::move(lines), std::move(event)});
    } catch (const std::exception &e) {
        // Written straight to standard output, because logging it would lead back to the output
        // that failed.
        std::fprintf(stdout, "Log output failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stdout, "Log output failed\n");
    }
}
