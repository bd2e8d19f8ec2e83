#pragma once

#include <functional>

#include <QString>

class ErrorReporter;

// Routes errors that nobody caught to the log as "Unhandled error: ..." and to the error
// reporting; the process goes on.
namespace ErrorHooks {

// Where errors are reported: the error reporter of the moment, or none (not yet made, or gone).
using ReporterSource = std::function<ErrorReporter *()>;
void reportTo(ReporterSource reporter);
// Qt's critical and fatal messages, after Qt has printed them in its usual way.
void installMessageHook();
// Logs and reports one error that reached no handler (the window's QML engine reports its own
// through this).
void logUnhandled(const QString &text);

} // namespace ErrorHooks
