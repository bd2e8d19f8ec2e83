/*
 * Passes Qt's critical and fatal messages on to the log and the error reporter, on the
 * application's own thread when there is an application. installMessageHook puts messageHook in
 * front of the earlier handler; messageHook hands the text to logUnhandled, which asks the source
 * set by reportTo for a reporter each time. Without a source or a reporter the error is only
 * logged.
 */
#include "error_hooks.h"

#include <QCoreApplication>
#include <QThread>

#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"

namespace {

QtMessageHandler g_previous = nullptr;
ErrorHooks::ReporterSource g_reporter;

void messageHook(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previous)
        g_previous(type, context, message);
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    // Logging is not reentrant and lives on the UI thread.
    thread_local bool inHook = false;
    // A critical message raised while logging on this thread would otherwise come back here and
    // recurse.
    if (inHook)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The text is captured by value because the lambda runs later, from the event loop.
        QMetaObject::invokeMethod(
            app, [message] { ErrorHooks::logUnhandled(message); }, Qt::QueuedConnection);
        return;
    }
    inHook = true;
    ErrorHooks::logUnhandled(message);
    inHook = false;
}

} // namespace

void ErrorHooks::reportTo(ReporterSource reporter)
{
    g_reporter = std::move(reporter);
}

void ErrorHooks::installMessageHook()
{
    QtMessageHandler previous = qInstallMessageHandler(messageHook);
    // On a second install the previous handler is messageHook itself; storing it would make the
    // hook call itself without end.
    if (previous != messageHook)
        g_previous = previous;
}

void ErrorHooks::logUnhandled(const QString &text)
{
    logE(QStringLiteral("Unhandled error: ") + text + QLatin1Char('\n'));
    ErrorReporter *reporter = g_reporter ? g_reporter() : nullptr;
    if (!reporter)
        return;
    ErrorEvent event;
    event.exceptionType = QStringLiteral("UnhandledError");
    event.message = text;
    event.mechanismType = QStringLiteral("qt_message_handler");
    event.handled = false;
    reporter->captureEvent(std::move(event));
}
