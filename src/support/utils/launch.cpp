/*
 * Starts coroutines nobody awaits by wrapping each in another that catches what escapes it, logs
 * it and passes standard exceptions to one process-wide reporter.
 */
#include "launch.h"

#include "support/libs/logger/logger_extension.h"

namespace {
std::function<void(const std::exception &)> &unhandledErrorReporter()
{
    static std::function<void(const std::exception &)> report;
    return report;
}

QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        logE(QStringLiteral("Unhandled error: ") + errorText(e) + QLatin1Char('\n'));
        if (const auto &report = unhandledErrorReporter())
            report(e);
    } catch (...) {
        // With no std::exception to hand over, the reporter is skipped and only the log line is
        // written.
        logE(QStringLiteral("Unhandled error: unknown exception\n"));
    }
}
} // namespace

void launch(QCoro::Task<> task)
{
    guarded(std::move(task));
}

void setUnhandledErrorReporter(std::function<void(const std::exception &)> report)
{
    unhandledErrorReporter() = std::move(report);
}
