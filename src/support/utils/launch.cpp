#include "launch.h"

#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"

namespace {
QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        logE(QStringLiteral("Unhandled error: ") + errorText(e) + QLatin1Char('\n'));
        if (Registry::current().isRegistered<ErrorReporter>())
            service<ErrorReporter>().captureException(e);
    } catch (...) {
        logE(QStringLiteral("Unhandled error: unknown exception\n"));
    }
}
} // namespace

void launch(QCoro::Task<> task)
{
    guarded(std::move(task));
}
