/*
 * Feeds sequences of contexts through ContextOrdering under a simulated clock and checks which are
 * applied and which dropped. For each arrival the test moves the clock, calls admit and compares
 * the outcome with the expected verdict. The creation time of an applied context becomes the
 * baseline for the next one, so the order of arrivals within a case matters.
 */
#include <gtest/gtest.h>
#include <vector>

#include "app/services/context_ordering.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {

// One context: its creation time relative to the start (absent: none), how far the clock
// moves before it arrives, and what the ordering makes of it: "applied" or the drop reason.
struct Arrival
{
    std::optional<std::chrono::seconds> createdAt;
    std::chrono::seconds clockMovesBy;
    QString verdict;
};

struct OrderingCase
{
    const char *name;
    std::vector<Arrival> arrivals;
};

void PrintTo(const OrderingCase &c, std::ostream *out)
{
    *out << c.name;
}

const QString kApplied = QStringLiteral("applied");
const QString kOld = QStringLiteral("старое_сообщение");
const QString kFuture = QStringLiteral("createdAt_из_будущего");

// WithParamInterface adds the parameter to the registry fixture; TestWithParam would bring in a
// second ::testing::Test base.
class ContextOrderingTest : public RegistryTest, public ::testing::WithParamInterface<OrderingCase>
{};

} // namespace

TEST_P(ContextOrderingTest, AppliesOrDropsContextsByCreationTime)
{
    const QDateTime start(QDate(2026, 3, 5), QTime(14, 0));
    QDateTime now = start;
    ContextOrdering ordering;
    int index = 0;
    for (const Arrival &arrival : GetParam().arrivals) {
        SCOPED_TRACE(index++);
        now = now.addSecs(arrival.clockMovesBy.count());
        const std::optional<QDateTime> createdAt =
            arrival.createdAt ? std::optional(start.addSecs(arrival.createdAt->count()))
                              : std::nullopt;
        const std::optional<QString> dropped =
            ordering.admit(createdAt, now, QStringLiteral("plugin-7f3a"));
        EXPECT_EQ(dropped.value_or(kApplied), arrival.verdict);
        if (!dropped) {
            // An applied context replaces the baseline even when it is older: after 0s and then
            // -5s it is 13:59:55.
            EXPECT_EQ(ordering.prevCreatedAt(), createdAt);
        }
    }
}

// A context 20 s older than the 14:04:00 baseline is dropped, although it is still ahead of the
// 14:00 clock. Once the clock jumps back to 13:50, that baseline lies 14 minutes ahead, so a
// context created at 13:50 is applied. Case names become test names here, so they must be unique
// and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContextOrderingTest,
    ::testing::Values(
        OrderingCase{"FiveSecondsReversedBothApplied", {{0s, 0s, kApplied}, {-5s, 0s, kApplied}}},
        OrderingCase{"TenSecondsReversedStillApplied", {{0s, 0s, kApplied}, {-10s, 0s, kApplied}}},
        OrderingCase{"ElevenSecondsReversedDropped", {{0s, 0s, kApplied}, {-11s, 0s, kOld}}},
        OrderingCase{"FiveMinutesAheadStillApplied", {{300s, 0s, kApplied}}},
        OrderingCase{"TenMinutesAheadDropped", {{600s, 0s, kFuture}}},
        OrderingCase{"FourMinutesAheadBecomesTheBaseline",
                     {{240s, 0s, kApplied}, {220s, 0s, kOld}}},
        OrderingCase{"BaselineFromAClockThatJumpedIsReset",
                     {{240s, 0s, kApplied}, {-600s, -600s, kApplied}}},
        OrderingCase{"NoCreatedAtClearsTheBaseline",
                     {{0s, 0s, kApplied}, {std::nullopt, 0s, kApplied}, {-60s, 0s, kApplied}}}),
    [](const ::testing::TestParamInfo<OrderingCase> &info) { return info.param.name; });
