/*
 * Sets up each test's registry, reads back the log lines cached by `LimitedConsoleOutput`, and
 * runs the event loop for tests that wait on a condition. `loggedMessages` cuts the message out of
 * the formatted line, while `loggedMessagesAt` takes it from the event's origin.
 */
#include "test_registry.h"

#include <QDeadlineTimer>
#include <QTest>

#include "support/app/support_di.h"
#include "support/tools/tools_storage.h"

void RegistryTest::SetUp()
{
    ASSERT_TRUE(tempDir.isValid());
    setupSupportDI({});
    // Comes after `setupSupportDI`, so that the storage over `prefs.ini` in the test's own
    // directory is the registration that stays.
    registry->unregister<ToolsStorage>();
    registry->registerLazySingleton<ToolsStorage>(
        [path = tempDir.filePath("prefs.ini")] { return std::make_shared<ToolsStorage>(path); });
}

QStringList RegistryTest::loggedMessages() const
{
    QStringList messages;
    for (const OutputEvent &event : Registry::current().get<LimitedConsoleOutput>().getCash()) {
        // "YYYY-MM-DD HH:MM:SS.mmm[uuu] [L] message"
        const QString line = event.text();
        // Without the optional `uuu` the timestamp fills indexes 0 to 22 and the label closes at
        // 26; with it, at 29. The message starts two further on, past the bracket and a space.
        const qsizetype labelEnd = line.indexOf(QLatin1Char(']'), 24);
        messages.append(line.mid(labelEnd + 2));
    }
    return messages;
}

QStringList RegistryTest::loggedMessagesAt(LogLevel level) const
{
    QStringList messages;
    for (const OutputEvent &event : Registry::current().get<LimitedConsoleOutput>().getCash()) {
        if (event.origin.level == level)
            messages.append(event.origin.message);
    }
    return messages;
}

bool RegistryTest::logged(const QString &fragment) const
{
    for (const QString &message : loggedMessages()) {
        if (message.contains(fragment))
            return true;
    }
    return false;
}

bool waitFor(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(predicate, int(timeout.count()));
}
