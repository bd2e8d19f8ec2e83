/*
 * Exercises logging from the text of a single line up to switching the log file on while the
 * program runs. Tests on LoggerTest log through the global functions and read the result back from
 * the registered LimitedConsoleOutput, so that in-memory cache must exist before lastLine() is
 * used. The other suites build one output, printer or cutter by hand and feed it ready events,
 * which keeps the registry out of the picture. File tests read the log from disk again, because
 * trimming happens later than the write that causes it.
 */
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <qcoro/qcorotask.h>

#include "support/app/support_di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/log_line_cap.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/logger/support_printer.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"

namespace {

class ServiceTerminalConnection
{
public:
    // The message carries its own square brackets on purpose: they must come through next to the
    // bracketed caller name, which is derived from this class and method.
    void startWatch() { logI(QStringLiteral("TerminalConnection: старт watch интервалСек[60]")); }
};

// Fills both halves of the event with the same text: the printed line that outputs store, and the
// origin event. Outputs tested this way see exactly the given text, without a timestamp or label.
OutputEvent eventWithText(const QString &text)
{
    return OutputEvent{{text}, LogEvent{LogLevel::Info, text}};
}

// Reads the newest cached line. At least one line must have been logged before the call, since
// back() on an empty container is undefined.
QString lastLine()
{
    return service<LimitedConsoleOutput>().getCash().back().text();
}

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, the
// same as an empty file, so tests that care about the difference must check something else too.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Each written line ends in a newline, so splitting "a\nb\n" gives "a", "b" and an empty tail.
    // Dropping the tail keeps the count equal to the number of log lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class LoggerTest : public RegistryTest
{};

} // namespace

TEST_F(LoggerTest, LineCarriesTimestampLabelCallerAndMessage)
{
    ServiceTerminalConnection().startWatch();
    // Anchored at both ends, so nothing may precede the timestamp or follow the message. The
    // second group of three digits is optional because microseconds are printed only when they are
    // not zero.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})? \[I\] )"
        R"(\[ServiceTerminalConnection\.startWatch\] TerminalConnection: старт watch интервалСек\[60\]$)"));
    EXPECT_TRUE(pattern.match(lastLine()).hasMatch()) << qPrintable(lastLine());
}

TEST_F(LoggerTest, LabelsAndErrorPart)
{
    logT("t");
    EXPECT_TRUE(lastLine().contains(" [T] [")) << qPrintable(lastLine());
    logD("d");
    EXPECT_TRUE(lastLine().contains(" [D] ["));
    // The exception is printed as its type name plus what(), set off from the message by two
    // spaces and "ERROR:". Without an error argument, as in the call further down, the line ends
    // right after the message.
    logE("failed", std::runtime_error("boom"));
    EXPECT_TRUE(lastLine().endsWith("failed  ERROR: std::runtime_error: boom"))
        << qPrintable(lastLine());
    logE("plain");
    EXPECT_TRUE(lastLine().endsWith("] plain"));
}

// A tagged call puts the given tag where the caller name would stand, without brackets around it;
// brackets inside the message stay as they are.
TEST_F(LoggerTest, TaggedCallHasTagAndNoBrackets)
{
    TaggedLogger::info("ToolsStorage", "getString[key][value]");
    EXPECT_TRUE(lastLine().contains(" [I] ToolsStorage getString[key][value]"))
        << qPrintable(lastLine());
}

TEST(SupportPrinter, TimestampShowsMicrosecondsOnlyWhenNotZero)
{
    using namespace std::chrono;
    // A whole number of milliseconds, so its microsecond part is zero and the text ends in three
    // digits. Adding 7 microseconds must give ".123007": the added part is padded to three digits,
    // or it would read as a different fraction.
    const system_clock::time_point whole{milliseconds(1'700'000'000'123)};
    EXPECT_TRUE(SupportPrinter::timestamp(whole).endsWith(".123"));
    EXPECT_TRUE(SupportPrinter::timestamp(whole + microseconds(456)).endsWith(".123456"));
    EXPECT_TRUE(SupportPrinter::timestamp(whole + microseconds(7)).endsWith(".123007"));
}

// The expected name is the last two parts of the qualified name, joined by a dot:
// gs::detail::Foo::bar becomes Foo.bar. Return type, arguments, template parameters and a trailing
// lambda are dropped, so logging from inside a lambda still names the enclosing method. A free
// function such as main stands alone.
TEST(CallerName, QualifiedNameFromSignature)
{
    const struct
    {
        const char *signature;
        const char *expected;
    } cases[] = {
        {"void ServiceTerminalConnection::startWatch()", "ServiceTerminalConnection.startWatch"},
        {"QCoro::Task<void> ServiceRabbit::onMessage(const QByteArray&)",
         "ServiceRabbit.onMessage"},
        {"static QCoro::Task<> App::start(std::shared_ptr<Config>, QStringList)", "App.start"},
        {"ServiceRabbit::ServiceRabbit()", "ServiceRabbit.ServiceRabbit"},
        {"void gs::detail::Foo::bar(int) const", "Foo.bar"},
        {"ServiceTerminalConnection::startWatch()::<lambda()>",
         "ServiceTerminalConnection.startWatch"},
        {"std::function<void(int)> Factory<T>::make() [with T = int]", "Factory.make"},
        {"int main(int, char**)", "main"},
    };
    // Printing the signature on failure tells which table row broke, since all rows share this one
    // assertion.
    for (const auto &c : cases)
        EXPECT_EQ(callerName(c.signature), QString::fromUtf8(c.expected)) << c.signature;
}

// The cache shrinks in a batch rather than line by line. Exactly 1000 lines are still allowed; the
// 1001st triggers a cut to 900, which removes 1001 - 900 = 101 lines, so "102" becomes the oldest
// and the line just added is kept.
TEST(LimitedConsoleOutput, DropsToNineHundredOnlyWhenPastOneThousand)
{
    LimitedConsoleOutput cache;
    for (int i = 1; i <= 1000; ++i)
        cache.output(eventWithText(QString::number(i)));
    ASSERT_EQ(cache.getCash().size(), 1000u);
    cache.output(eventWithText("1001"));
    const auto kept = cache.getCash();
    ASSERT_EQ(kept.size(), 900u);
    EXPECT_EQ(kept.front().text(), "102");
    EXPECT_EQ(kept.back().text(), "1001");
}

// The 5000-character cut belongs to the file output; the in-memory cache must hold the same 6000
// characters unshortened.
TEST(LimitedConsoleOutput, KeepsLongLinesWhole)
{
    LimitedConsoleOutput cache;
    cache.output(eventWithText(QString(6000, 'x')));
    EXPECT_EQ(cache.getCash().front().text().size(), 6000);
}

// Gives every test its own temporary directory, so row counts never depend on a file left by
// another test. The outputs are locals of the test body and are destroyed before the directory is
// removed.
class FileOutputTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath("app_logs.txt"); }
    // Must run before the output under test opens the file. The QFile closes at the end of the
    // function, which flushes the rows to disk. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void writeLines(int count)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            file.write(QStringLiteral("old %1\n").arg(i).toUtf8());
    }
    QTemporaryDir dir;
};

TEST_F(FileOutputTest, MissingFileReadsAsNoLinesAndFirstAppendCreatesIt)
{
    LimitedFileOutput output({}, {}, {}, dir.path());
    // Opens the file without logging anything, so the row count can be checked while it is still
    // zero. Tests that log first do not need this call, because output() opens the file itself.
    output.waitForFileIfNeed();
    ASSERT_NE(output.fileSource(), nullptr);
    EXPECT_EQ(output.fileSource()->rowsCount(), 0);
    output.output(eventWithText("first"));
    EXPECT_EQ(fileLines(path()), QStringList{"first"});
}

TEST_F(FileOutputTest, CutsLinesAtTheLengthLimit)
{
    LimitedFileOutput output({}, {}, {}, dir.path());
    output.output(eventWithText(QString(6000, 'x')));
    EXPECT_EQ(fileLines(path()).front().size(), 5000);
}

// Trimming is deferred: right after the write the file still has 501 rows, and only later does it
// drop to 400. The cut removes 501 - 400 = 101 rows, so "old 102" is the first survivor.
TEST_F(FileOutputTest, PastFiveHundredRowsKeepsTheNewestFourHundred)
{
    writeLines(500);
    LimitedFileOutput output({}, {}, {}, dir.path());
    output.output(eventWithText("new 501"));
    EXPECT_EQ(output.fileSource()->rowsCount(), 501);
    // ASSERT rather than EXPECT, because the checks below are meaningless if the trim never ran.
    ASSERT_TRUE(waitFor([&] { return output.fileSource()->rowsCount() == 400; }));
    const QStringList lines = fileLines(path());
    ASSERT_EQ(lines.size(), 400);
    EXPECT_EQ(lines.front(), "old 102");
    EXPECT_EQ(lines.back(), "new 501");
}

// Guards against a trim that works from the rows as they were when it was scheduled; that would
// lose "new 502". With 502 rows present, 102 are removed, so the file starts at "old 103".
TEST_F(FileOutputTest, LineAppendedWhileATrimIsPendingSurvivesIt)
{
    writeLines(500);
    LimitedFileOutput output({}, {}, {}, dir.path());
    output.output(eventWithText("new 501")); // schedules the trim
    output.output(eventWithText("new 502")); // lands before the trim runs
    ASSERT_TRUE(waitFor([&] { return output.fileSource()->rowsCount() == 400; }));
    const QStringList lines = fileLines(path());
    ASSERT_EQ(lines.size(), 400);
    EXPECT_EQ(lines.front(), "old 103");
    // Index 398 of 400 rows leaves the last two, which shows both that the late line survived and
    // that the order was kept.
    EXPECT_EQ(lines.mid(398), (QStringList{"new 501", "new 502"}));
}

TEST_F(FileOutputTest, OpeningFailureDropsEventsSilently)
{
    // A regular file stands where a directory would be needed, so the log folder "blocker/sub"
    // cannot be created and opening must fail.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    LimitedFileOutput output({}, {}, {}, dir.filePath("blocker/sub"));
    output.output(eventWithText("lost"));
    EXPECT_EQ(output.fileSource(), nullptr);
    // The second event checks that a failed opening leaves the output usable: the call still
    // returns normally and there is still no file source.
    output.output(eventWithText("lost too"));
    EXPECT_EQ(output.fileSource(), nullptr);
}

TEST_F(LoggerTest, UpdateLoggerReplaysTheCacheIntoTheFileAndKeepsAdditionalOutputs)
{
    auto shipped = std::make_shared<LimitedConsoleOutput>();
    // Replaces the fixture's logger with one that has an extra output, starting with file logging
    // off. The old services must be unregistered first so that the new registration takes their
    // place.
    registry->unregister<Logger>();
    registry->unregister<LimitedConsoleOutput>();
    registerLogger(false, {}, {}, {}, {shipped});
    logI("before switch");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Removes a log left by an earlier run; the row counts below assume that the file starts
    // empty.
    QFile::remove(documents + "/app_logs.txt");

    runToEnd(updateLogger(true, std::chrono::milliseconds(0)));

    const QStringList lines = fileLines(documents + "/app_logs.txt");
    ASSERT_EQ(lines.size(), 1);
    // The replay logs cached lines that were already formatted, so each gets a second timestamp
    // and label in front of its first one. The pattern requires both.
    static const QRegularExpression twoStamps(
        QStringLiteral(R"(^\S+ \S+ \[I\] \S+ \S+ \[I\] \[[^\]]*\] before switch$)"));
    EXPECT_TRUE(twoStamps.match(lines.front()).hasMatch()) << qPrintable(lines.front());

    logI("after switch");
    // One replayed line plus one new line. This also shows that the logger registered by the
    // switch writes straight to the file.
    EXPECT_EQ(fileLines(documents + "/app_logs.txt").size(), 2);
    // The shipping output got each line once: the replay does not ship again.
    ASSERT_EQ(shipped->getCash().size(), 2u);
    // The extra output was handed over to the new logger, so lines logged after the switch still
    // reach it.
    EXPECT_TRUE(shipped->getCash().back().text().endsWith("after switch"));
}

TEST_F(LoggerTest, UpdateLoggerInTheWantedStateChangesNothing)
{
    logI("kept");
    // The address is compared afterwards: an equal pointer shows that the registered cache was
    // left in place instead of being rebuilt, which would lose the lines it holds.
    LimitedConsoleOutput *before = &service<LimitedConsoleOutput>();
    runToEnd(updateLogger(false, std::chrono::milliseconds(0)));
    EXPECT_EQ(&service<LimitedConsoleOutput>(), before);
    EXPECT_FALSE(registry->isRegistered<LimitedFileOutput>());
}

// A failing output must not reach the code that logs. The second call matters as much as the
// first, since it shows that the logger goes on working after an exception.
TEST(Logger, OutputThatThrowsDoesNotStopLogging)
{
    struct Throwing : LogOutput
    {
        void output(const OutputEvent &) override { throw std::runtime_error("disk gone"); }
    };
    auto cache = std::make_shared<LimitedConsoleOutput>();
    Logger logger(std::make_unique<LogFilterAll>(), std::make_unique<SupportPrinter>(),
                  std::make_shared<MultiOutput>(std::vector<std::shared_ptr<LogOutput>>{
                      cache, std::make_shared<Throwing>()}));
    EXPECT_NO_THROW(logger.log(LogLevel::Info, "one"));
    EXPECT_NO_THROW(logger.log(LogLevel::Info, "two"));
    EXPECT_EQ(cache->getCash().size(), 2u);
}

TEST(LogLineCap, LongTextKeepsItsBeginningAndEndsInTheMarker)
{
    // The limit counts UTF-8 bytes while QString counts UTF-16 units, so the rows use characters
    // of one, two and four bytes. 1001 is not a multiple of four, which makes a cut in the middle
    // of an emoji likely if the code ignored character borders.
    struct Case
    {
        const char *what;
        QString text;
        qsizetype maxBytes;
    };
    const Case cases[] = {
        {"ascii", QString(100000, QLatin1Char('x')), 16000},
        {"cyrillic, two bytes each", QString(50000, QChar(0x0416)), 16000},
        {"emoji, four bytes each", QString::fromUtf8("\xF0\x9F\x8D\x95").repeated(9000), 1001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = LogLineCap::cut(c.text, c.maxBytes);
        const QByteArray bytes = cut.toUtf8();
        EXPECT_LE(bytes.size(), c.maxBytes);
        // The lower bound stops the cut from being wasteful: the result, marker included, may fall
        // short of the limit by fewer than 40 bytes.
        EXPECT_GT(bytes.size(), c.maxBytes - 40);
        static const QRegularExpression marker(QStringLiteral("… \\[обрезано (\\d+) байт\\]$"));
        const QRegularExpressionMatch match = marker.match(cut);
        ASSERT_TRUE(match.hasMatch());
        const QString kept = cut.left(match.capturedStart());
        // Whole characters only, and the marker counts exactly what went.
        EXPECT_TRUE(c.text.startsWith(kept));
        // The marker counts removed bytes of the original text, not characters. For the ASCII row,
        // the kept bytes plus the number in the marker must give 100000.
        EXPECT_EQ(kept.toUtf8().size() + match.captured(1).toLongLong(), c.text.toUtf8().size());
    }
    // 5000 letters of two bytes are exactly 10000 bytes, so the limit is inclusive: a text that
    // just fits comes back unchanged and without a marker.
    const QString fits(5000, QChar(0x0416));
    EXPECT_EQ(LogLineCap::cut(fits, 10000), fits);
}

TEST_F(LoggerTest, EveryLineStaysWithinSixteenKilobytesAndShowsWhereItWasCut)
{
    logI(QString(2 * 1024 * 1024, QLatin1Char('a')));
    const OutputEvent longMessage = service<LimitedConsoleOutput>().getCash().back();
    EXPECT_LE(longMessage.text().toUtf8().size(), LogLineCap::kMaxLineBytes);
    // The test macro generates a class whose name starts with "LoggerTest_", and that is the
    // caller name here. Finding it in front shows that the cut took the end of the message and
    // left the caller readable.
    EXPECT_TRUE(longMessage.origin.message.startsWith(QStringLiteral("[LoggerTest_")));
    EXPECT_TRUE(longMessage.text().contains(QStringLiteral("байт]")));

    // A long error keeps its share of the line; the message is cut to make room.
    logE(QString(30000, QLatin1Char('m')), QString(30000, QLatin1Char('e')));
    const OutputEvent both = service<LimitedConsoleOutput>().getCash().back();
    EXPECT_LE(both.text().toUtf8().size(), LogLineCap::kMaxLineBytes);
    ASSERT_TRUE(both.origin.error);
    // Message and error are each longer than the whole line may be. The error keeps at least 3000
    // characters, so a huge message cannot push out the reason for the failure.
    EXPECT_GE(both.origin.error->size(), 3000);
    EXPECT_TRUE(both.origin.message.contains(QStringLiteral("… [обрезано ")));

    // An ordinary line is untouched.
    logI(QStringLiteral("TerminalConnection: старт watch интервалСек[60]"));
    EXPECT_TRUE(
        lastLine().endsWith(QStringLiteral("] TerminalConnection: старт watch интервалСек[60]")));
}

TEST(LimitedConsoleOutput, PastItsBytesDropsTheOldestBehindOneNotice)
{
    // The row limit of 1000 is never reached by 200 lines, so only the limit of 1 MiB can remove
    // anything. The lines hold more than 3 MiB of text together, which forces many removals.
    LimitedConsoleOutput cache(1000, 0.1, 1024 * 1024);
    const QString longLine(16 * 1024, QLatin1Char('x'));
    qint64 mostHeld = 0;
    for (int i = 1; i <= 200; ++i) {
        cache.output(eventWithText(QString::number(i) + longLine));
        // Sampled after every line, because the limit must hold all the time and not only at the
        // end.
        mostHeld = std::max(mostHeld, cache.heldBytes());
    }
    EXPECT_LE(mostHeld, cache.maxBytes());
    const auto kept = cache.getCash();
    ASSERT_GE(kept.size(), 2u);
    EXPECT_TRUE(kept.back().text().startsWith(QStringLiteral("200x")));
    // One notice, first, counting every line the bytes pushed out.
    const QString notice = kept.front().text();
    EXPECT_TRUE(notice.contains(QStringLiteral(" [W] [LimitedConsoleOutput.output] Старые строки "
                                               "лога удалены сверх лимита памяти строк[")));
    const qsizetype count = std::count_if(kept.begin(), kept.end(), [](const OutputEvent &event) {
        return event.text().contains(QStringLiteral("Старые строки лога удалены"));
    });
    EXPECT_EQ(count, 1);
    // The notice is itself one of the kept events, hence the minus one. If 41 events were left, 40
    // would be real lines and the notice would have to say 160.
    EXPECT_TRUE(notice.contains(QStringLiteral("строк[%1]").arg(200 - (kept.size() - 1))));
}
