/*
 * Checks how stored log lines become the entries of the log viewer. LogItem::fromLine splits one
 * line into time, level and text, or into the parts of a network request; LogsViewerState orders
 * the items and applies chips and search; LogsSource::readTail supplies the lines of the log file.
 * The sample lines at the top feed both the parsing and the filter tests, so changing their text
 * or column positions changes expectations in both.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/libs/debug/log_item.h"
#include "support/libs/debug/logs_source.h"
#include "support/libs/debug/logs_viewer_state.h"

namespace {

// With six fraction digits the timestamp takes 26 characters, which puts the level letter at index
// 28 and the text at index 31. Expectations written as mid(31) rely on this layout.
const QString kInfo = "2026-03-05 14:07:09.123456 [I] [ServiceRabbit.onMessage] message taken";
const QString kWarning = "2026-03-05 14:07:10.000001 [W] [ServiceRabbit.onMessage] slow";
// The fraction has one digit instead of six, so everything after it sits five columns further left
// than in the other samples.
const QString kError = "2026-03-05 14:07:11.5 [E] [ServiceAuth.init] no token  ERROR: gone";
const QString kStorage = "2026-03-05 14:07:12.250000 [I] ToolsStorage getString[key][value]";
const QString kResponse404 =
    "2026-03-05 14:07:13.000100 [I] Request <= [GET https://api.test/v1/tasks/7] code[404] "
    "headers[{content-type: application/json, x-trace: abc}] data[{\"detail\":\"not found\"}]";
const QString kRequest =
    "2026-03-05 14:07:14.000100 [I] Request => [POST https://api.test/v1/connect] "
    "headers[{}] data[{\"a\":1}]";
// A failure line names the request twice: first with the error, then again in front of the code
// and body of the response. The parser has to join the two halves.
const QString kFailure =
    "2026-03-05 14:07:15.000100 [E] Request <= [GET https://api.test/v1/tasks/8] ERROR 500 "
    "headers[{accept: */*}] [GET https://api.test/v1/tasks/8] code[500] data[{\"e\":[1,2]}]";

struct LineCase
{
    // Becomes part of the generated test name, so it has to be unique within the suite and use
    // only letters, digits and underscores.
    const char *name;
    QString line;
    LogItem::Kind kind;
    const char *dateText;
    QString displayText;
    const char *level;
    // Derived from the level letter: W gives Warning and E gives Error. An unexpected letter, such
    // as the lower-case one in the short fraction row, counts as Normal.
    LogItem::Tone tone;
};

class LogLineTest : public ::testing::TestWithParam<LineCase>
{};

} // namespace

TEST_P(LogLineTest, SplitsTimeLevelAndText)
{
    const LineCase &c = GetParam();
    const LogItem item = LogItem::fromLine(c.line, false);
    EXPECT_EQ(item.kind, c.kind);
    EXPECT_EQ(item.dateText, c.dateText);
    EXPECT_EQ(item.displayText, c.displayText);
    EXPECT_EQ(item.logLevel, c.level);
    EXPECT_EQ(item.tone(), c.tone);
    // The full line is kept whatever was split off for display.
    EXPECT_EQ(item.rawText, c.line);
}

// The level is read from a fixed column. In the short fraction row, index 28 falls on the "e" of
// "ServiceAuth", so that becomes the level. A line too short to have the column counts as an
// error. A multi-line event is shown whole and without a time, yet its level is still read. A
// network line becomes a Request only if its parts are found; the one without data stays plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineTest,
    ::testing::Values(
        LineCase{"info", kInfo, LogItem::Kind::Text, "14:07:09",
                 "[ServiceRabbit.onMessage] message taken", "I", LogItem::Tone::Normal},
        LineCase{"warning", kWarning, LogItem::Kind::Text, "14:07:10",
                 "[ServiceRabbit.onMessage] slow", "W", LogItem::Tone::Warning},
        // A short fraction moves the level letter away from its column: read as it stands.
        LineCase{"short_fraction", kError, LogItem::Kind::Text, "14:07:11",
                 "[ServiceAuth.init] no token  ERROR: gone", "e", LogItem::Tone::Normal},
        LineCase{"tagged", kStorage, LogItem::Kind::Text, "14:07:12",
                 "ToolsStorage getString[key][value]", "I", LogItem::Tone::Normal},
        LineCase{"short_line_reads_as_error", "  at frame #3", LogItem::Kind::Text, "",
                 "  at frame #3", "E", LogItem::Tone::Error},
        LineCase{"multi_line_event", kInfo + "\nsecond line", LogItem::Kind::Text, "",
                 kInfo + "\nsecond line", "I", LogItem::Tone::Normal},
        LineCase{"request", kRequest, LogItem::Kind::Request, "14:07:14", kRequest.mid(31), "I",
                 LogItem::Tone::Normal},
        LineCase{"request_without_data_is_text",
                 "2026-03-05 14:07:16.000100 [E] Request <= [GET x] headers[{}] Exception [T]",
                 LogItem::Kind::Text, "14:07:16", "Request <= [GET x] headers[{}] Exception [T]",
                 "E", LogItem::Tone::Error}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LogRequestTest, ResponseWithAnErrorStatusSplitsIntoItsParts)
{
    const LogItem item = LogItem::fromLine(kResponse404, false);
    ASSERT_EQ(item.kind, LogItem::Kind::Request);
    // The arrow shows the direction and is kept in front; the brackets around method and address
    // are removed.
    EXPECT_EQ(item.url, "<= GET https://api.test/v1/tasks/7");
    EXPECT_EQ(item.code, "404");
    EXPECT_TRUE(item.hasError());
    EXPECT_EQ(item.headers, "{content-type: application/json, x-trace: abc}");
    // The headers are printed as a map without quotes, which is not valid JSON as it stands, so
    // the parser has to convert them before the fields can be looked up by name.
    ASSERT_TRUE(item.headersJson.has_value()) << "the map text reads as JSON";
    EXPECT_EQ((*item.headersJson)["x-trace"], "abc");
    EXPECT_EQ(item.data, R"({"detail":"not found"})");
    ASSERT_TRUE(item.dataJson.has_value());
    EXPECT_EQ((*item.dataJson)["detail"], "not found");
}

TEST(LogRequestTest, FailureWithAResponseIsRebuiltIntoCodeHeadersAndBody)
{
    const LogItem item = LogItem::fromLine(kFailure, false);
    ASSERT_EQ(item.kind, LogItem::Kind::Request);
    EXPECT_EQ(item.url, "<= GET https://api.test/v1/tasks/8");
    // The code comes from the second half of the line, after the repeated address, while the
    // headers come from the first half.
    EXPECT_EQ(item.code, "500");
    EXPECT_TRUE(item.hasError());
    EXPECT_EQ(item.headers, "{accept: */*}");
    // Cut at the first "]" of the body: what the failure line's pieces allow.
    EXPECT_EQ(item.data, R"({"e":[1,2)");
    // The shortened body is no longer valid JSON. The item then offers the raw text only, so users
    // of dataJson must be ready for it to be missing.
    EXPECT_FALSE(item.dataJson.has_value());
}

TEST(LogRequestTest, OutgoingRequestHasNoCodeAndNoError)
{
    const LogItem item = LogItem::fromLine(kRequest, false);
    EXPECT_EQ(item.url, "=> POST https://api.test/v1/connect");
    // A request that is only being sent has no status yet. A missing code must not count as an
    // error, or every outgoing request would be marked as failed.
    EXPECT_FALSE(item.code.has_value());
    EXPECT_FALSE(item.hasError());
    EXPECT_EQ(item.headers, "{}");
    EXPECT_EQ(item.data, R"({"a":1})");
}

namespace {

struct FilterCase
{
    const char *name;
    // Applied in the given order, before the search is set.
    std::vector<std::pair<bool, QString>> presses; // (long press, chip)
    QString search;
    QStringList shown; // display texts, newest first
};

class LogsFilterTest : public ::testing::TestWithParam<FilterCase>
{};

// Follows the indexes chosen by the filter back into items(), so it shows both the selection and
// its order. Only the first line of each text is kept, which lets "Logs End" match without its
// line count and size.
QStringList shownTexts(const LogsViewerState &state)
{
    QStringList texts;
    for (int i : state.shownIndexes())
        texts.append(state.items()[size_t(i)].displayText.section('\n', 0, 0));
    return texts;
}

// Not a network request, but "request" appears in its address in lower case. It is shown under the
// "Request" chip, which proves that chips match anywhere in the text and ignore case.
const QString kUrlLine =
    "2026-03-05 14:07:17.000100 [I] [ServiceTerminals.connect] url[https://api.test/request]";

} // namespace

TEST_P(LogsFilterTest, ChipsAndSearchChooseTheShownLines)
{
    const FilterCase &c = GetParam();
    // The first name is included from the start, so the cases that want the other lines begin by
    // tapping "Request" to switch it off.
    LogsViewerState state({"Request", "ToolsStorage", ""});
    // Lines are passed oldest first, as the cache holds them; the state reverses them. There is no
    // log file in these cases, so no heading for an old session appears.
    state.load({kInfo, kStorage, kRequest, kUrlLine}, std::nullopt, 1000);
    for (const auto &[longPress, chip] : c.presses) {
        if (longPress)
            state.filter().longPress(chip);
        else
            state.filter().tap(chip);
    }
    state.filter().setSearch(c.search);
    EXPECT_EQ(shownTexts(state), c.shown);
}

// A tap toggles including a chip and a long press excludes it. A tap on an unknown chip falls back
// to the first name, so "Nothing" gives the same result as "Request". Search narrows what the
// chips leave: "connect" finds the address line by its caller and the request by its path. The
// closing "Logs End" entry is filtered like any other line, so it disappears as soon as a chip or
// search does not match it.
INSTANTIATE_TEST_SUITE_P(
    Filters, LogsFilterTest,
    ::testing::Values(
        FilterCase{"default_shows_requests",
                   {},
                   "",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31)}},
        FilterCase{"tap_on_request_shows_everything",
                   {{false, "Request"}},
                   "",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31),
                    "ToolsStorage getString[key][value]", "[ServiceRabbit.onMessage] message taken",
                    "Logs End"}},
        FilterCase{"long_press_excludes",
                   {{false, "Request"}, {true, "ToolsStorage"}},
                   "",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31),
                    "[ServiceRabbit.onMessage] message taken", "Logs End"}},
        FilterCase{
            "excluding_the_empty_filter_hides_all", {{false, "Request"}, {true, ""}}, "", {}},
        FilterCase{"including_the_empty_filter_shows_all",
                   {{false, "Request"}, {false, ""}},
                   "",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31),
                    "ToolsStorage getString[key][value]", "[ServiceRabbit.onMessage] message taken",
                    "Logs End"}},
        FilterCase{"unknown_chip_includes_the_first_name",
                   {{false, "Request"}, {false, "Nothing"}},
                   "",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31)}},
        FilterCase{"search_any_case",
                   {{false, "Request"}},
                   "RABBIT",
                   {"[ServiceRabbit.onMessage] message taken"}},
        FilterCase{"search_within_included",
                   {},
                   "connect",
                   {"[ServiceTerminals.connect] url[https://api.test/request]", kRequest.mid(31)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LogsViewerStateTest, NewestFirstWithTheFileBetweenItsHeadings)
{
    LogsViewerState state({"Request"});
    LogsSource::FileLines file;
    file.lines = QStringList{"old first", "old second"};
    // Shown in the heading of the file part, while the 1000 passed to load() appears in the
    // closing entry.
    file.rowLimit = 500;
    state.load({"cache first", "cache second"}, file, 1000);

    QStringList texts;
    std::vector<bool> old;
    for (const LogItem &item : state.items()) {
        texts.append(item.displayText);
        old.push_back(item.isOldSession);
    }
    // Both sources are reversed separately, so the whole list runs from the newest cached line to
    // the oldest line of the file. The final count of 5 matches two cached lines, one heading and
    // two file lines.
    EXPECT_EQ(texts,
              (QStringList{"cache second", "cache first",
                           "Old session logs\nLines count[2]\nMax Cash Size[500]", "old second",
                           "old first", "Logs End\nLines count[5]\nMax Cash Size[1000]"}));
    // Only the lines from the file are marked as old; the heading above them is not.
    EXPECT_EQ(old, (std::vector<bool>{false, false, false, true, true, false}));
    EXPECT_EQ(state.items()[2].kind, LogItem::Kind::Title);
}

TEST(LogsSourceTest, OversizedFileIsReadFromItsNewestPartWithOneMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app_logs.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 999 characters plus the newline make rows of exactly 1000 bytes, which makes the size of the
    // tail easy to work out.
    const QByteArray line(999, 'x');
    for (int i = 0; i < 10 * 1024; ++i) // 10 MB
        file.write(line + '\n');
    file.write("newest \"password\": \"hunter2\"\n");
    // Closing flushes buffered data, so readTail sees the complete file.
    file.close();

    const LogsSource::FileLines read = LogsSource::readTail(path, 64 * 1024);
    ASSERT_TRUE(read.problem.has_value());
    EXPECT_TRUE(read.problem->contains("слишком большой"));
    ASSERT_FALSE(read.lines.isEmpty());
    // The tail is 65536 bytes. The last line takes 29 of them, leaving room for 65 full rows and a
    // piece of 507 bytes, which must be dropped. That makes 65 + 1 = 66 lines at most.
    EXPECT_LE(read.lines.size(), 66);
    EXPECT_EQ(read.lines.first(), QString(999, 'x')) << "no partial first line";
    EXPECT_FALSE(read.lines.last().contains("hunter2")) << "credentials masked";
    EXPECT_TRUE(read.lines.last().startsWith("newest"));
}

// Before the first write there is no log file, so this is a normal state and must not show a
// message to the user.
TEST(LogsSourceTest, MissingFileReadsAsNoLinesWithoutAProblem)
{
    QTemporaryDir dir;
    const LogsSource::FileLines read = LogsSource::readTail(dir.filePath("none.txt"), 1024);
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_FALSE(read.problem.has_value());
}
