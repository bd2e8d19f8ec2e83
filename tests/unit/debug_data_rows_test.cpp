#include <gtest/gtest.h>

#include "support/libs/debug/debug_data_rows.h"

namespace {

using Json = nlohmann::ordered_json;
using Kind = DebugDataRows::Kind;
using Match = DebugDataRows::Match;

DebugPayload homeLike()
{
    DebugPayload payload(QStringLiteral("ScreenHome"));
    payload.put("terminalId", QStringLiteral("t-42"));
    payload.put("context", Json{{"terminal", "main hall"},
                                {"orderOpened", true},
                                {"items", Json::array({"soup", "terminal tea"})}});
    return payload;
}

struct Shown
{
    Kind kind;
    int depth;
    QString text;
    Match match;
    bool band;

    bool operator==(const Shown &) const = default;
};

std::vector<Shown> shown(const std::vector<DebugDataRows::Row> &rows)
{
    std::vector<Shown> result;
    for (const auto &row : rows)
        result.push_back({row.kind, row.depth, row.text, row.match, row.band});
    return result;
}

void PrintTo(const Shown &row, std::ostream *os)
{
    *os << int(row.kind) << "/" << row.depth << "/" << row.text.toStdString() << "/"
        << int(row.match) << "/" << row.band;
}

} // namespace

TEST(DebugDataRowsTest, ListsStartClosedAndOpenByPath)
{
    const DebugPayload payload = homeLike();
    EXPECT_EQ(shown(DebugDataRows::build(payload, {}, {})),
              (std::vector<Shown>{{Kind::ItemHeader, 0, "terminalId", Match::None, false},
                                  {Kind::Simple, 0, "terminalId: t-42", Match::None, false},
                                  {Kind::ItemHeader, 0, "context", Match::None, false},
                                  {Kind::ListHeader, 0, "context  { 3 }", Match::None, false}}));

    const auto open = DebugDataRows::build(payload, {}, {"context/context  { 3 }"});
    ASSERT_EQ(open.size(), 7u);
    EXPECT_TRUE(open[3].open);
    EXPECT_EQ(open[4].text, "terminal: main hall");
    EXPECT_EQ(open[4].depth, 1);
    EXPECT_EQ(open[6].text, "items  [ 2 ]");
    EXPECT_FALSE(open[6].open);
}

TEST(DebugDataRowsTest, SearchMarksWithoutOpeningAndKeepsOnlyMatchingValues)
{
    const DebugPayload payload = homeLike();
    // The item terminalId shows all its values (its value's name matches too); the closed list
    // "context" only marks that something below matches.
    EXPECT_EQ(shown(DebugDataRows::build(payload, "terminal", {})),
              (std::vector<Shown>{{Kind::ItemHeader, 0, "terminalId", Match::Name, true},
                                  {Kind::Simple, 0, "terminalId: t-42", Match::None, false},
                                  {Kind::ItemHeader, 0, "context", Match::Below, true},
                                  {Kind::ListHeader, 0, "context  { 3 }", Match::Below, true}}));

    const auto open = DebugDataRows::build(
        payload, "TEA", {"context/context  { 3 }", "context/context  { 3 }/items  [ 2 ]"});
    std::vector<QString> texts;
    for (const auto &row : open)
        texts.push_back(row.text);
    EXPECT_EQ(texts, (std::vector<QString>{"context", "context  { 3 }", "terminal: main hall",
                                           "orderOpened: true", "items  [ 2 ]", "items_1: soup",
                                           "items_2: terminal tea"}))
        << "an open list shows all its children; items without a match are left out";
    EXPECT_EQ(open[4].match, Match::Below);
}

TEST(DebugDataRowsTest, SearchThatMatchesNothingLeavesNoRows)
{
    EXPECT_TRUE(DebugDataRows::build(homeLike(), "nowhere", {}).empty());
}
