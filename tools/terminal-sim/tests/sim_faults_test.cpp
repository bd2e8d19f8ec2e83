/*
 * Exercises the fault switches as plain state: a JSON command goes into apply() and the query
 * methods are read back, with no server running. The tests cover endpoint modes, the ping and
 * subscribe switches, the share of failing image requests, and commands that must be refused.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "sim_faults.h"

using Json = nlohmann::ordered_json;

TEST(SimFaultsTest, EndpointModesAreSetAndClearedOnePerEndpoint)
{
    SimFaults faults;
    faults.apply({{"endpoint", "connect"}, {"mode", "500"}});
    faults.apply({{"endpoint", "task"}, {"mode", "timeout"}});
    faults.apply({{"endpoint", "auth"}, {"mode", "503"}});
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::auth), SimFaults::Mode::error503);
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::connect), SimFaults::Mode::error500);
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::task), SimFaults::Mode::timeout);
    // A new mode for the same endpoint replaces the 503 set before.
    faults.apply({{"endpoint", "auth"}, {"mode", "401"}});
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::auth), SimFaults::Mode::error401);
    // "task" and "tasks" are separate endpoints, so this leaves the time-out on "task" in place,
    // as the last check shows.
    faults.apply({{"endpoint", "tasks"}, {"mode", "trickle"}});
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::tasks), SimFaults::Mode::trickle);
    // Without interval_ms the default interval applies.
    EXPECT_EQ(faults.trickleIntervalMs(), SimFaults::kDefaultTrickleIntervalMs);
    faults.apply({{"endpoint", "tasks"}, {"mode", "trickle"}, {"interval_ms", 250}});
    EXPECT_EQ(faults.trickleIntervalMs(), 250);
    // An interval of zero is refused rather than taken as no delay.
    EXPECT_THROW(faults.apply({{"endpoint", "tasks"}, {"mode", "trickle"}, {"interval_ms", 0}}),
                 std::invalid_argument);
    faults.apply({{"endpoint", "connect"}, {"mode", "none"}});
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::connect), SimFaults::Mode::none);
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::task), SimFaults::Mode::timeout);
}

TEST(SimFaultsTest, PingAndSubscribeSwitchesAndClear)
{
    SimFaults faults;
    faults.apply({{"ping", "delay"}, {"delay_ms", 20000}});
    EXPECT_EQ(faults.pingEchoDelayMs(), 20000);
    EXPECT_FALSE(faults.dropPingEcho());
    // One command may set several switches at once.
    faults.apply({{"ping", "drop"}, {"subscribe", "offline"}});
    EXPECT_TRUE(faults.dropPingEcho());
    EXPECT_TRUE(faults.subscribeOffline());
    // Going back to normal leaves neither the drop nor the earlier delay of 20000 ms.
    faults.apply({{"ping", "normal"}});
    EXPECT_FALSE(faults.dropPingEcho());
    EXPECT_EQ(faults.pingEchoDelayMs(), 0);
    faults.apply({{"endpoint", "auth"}, {"mode", "500"}});
    faults.apply({{"clear", true}});
    EXPECT_FALSE(faults.subscribeOffline());
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::auth), SimFaults::Mode::none);
}

// A soak counts on the failing share being exact over any hundred requests in a row, not only
// on average.
TEST(SimFaultsTest, FailsExactlyThePercentOfImageRequestsSpreadEvenly)
{
    SimFaults faults;
    EXPECT_FALSE(faults.failsImageRequest(1));
    for (const int percent : {10, 33, 100}) {
        faults.apply({{"images", "fail"}, {"percent", percent}});
        int failed = 0, longestRun = 0, run = 0;
        // Requests are numbered from 1, and the count is checked at 100, 200 and 300. At 33
        // percent that means 33, 66 and 99 failures.
        for (int number = 1; number <= 300; ++number) {
            const bool fails = faults.failsImageRequest(number);
            failed += fails;
            run = fails ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            if (number % 100 == 0) {
                EXPECT_EQ(failed, percent * number / 100) << percent << "% at " << number;
            }
        }
        // Above half, failures have to touch each other. At 100 percent the run is 300 long, so
        // only 10 and 33 are held to single failures.
        if (percent < 50) {
            EXPECT_EQ(longestRun, 1) << percent << "%: failures come one at a time";
        }
    }
    faults.apply({{"images", "normal"}});
    for (int number = 1; number <= 100; ++number)
        EXPECT_FALSE(faults.failsImageRequest(number));
    faults.apply({{"images", "fail"}, {"percent", 10}});
    faults.apply({{"clear", true}});
    EXPECT_FALSE(faults.failsImageRequest(10));
}

class SimFaultsRefusalTest : public testing::TestWithParam<Json>
{};

TEST_P(SimFaultsRefusalTest, Throws)
{
    SimFaults faults;
    // A fresh SimFaults takes one bad command, and the dump shows which one was accepted.
    EXPECT_THROW(faults.apply(GetParam()), std::invalid_argument) << GetParam().dump();
}

// The cases cover a command without a switch, unknown names, a missing companion field such as
// mode, delay_ms or percent, a value of the wrong type, and numbers out of range such as -1 and
// 101.
INSTANTIATE_TEST_SUITE_P(
    Switches, SimFaultsRefusalTest,
    testing::Values(Json{{"do", "fault"}}, Json{{"endpoint", "ping"}, {"mode", "500"}},
                    Json{{"endpoint", "auth"}, {"mode", "404"}}, Json{{"endpoint", "auth"}},
                    Json{{"ping", "delay"}}, Json{{"ping", "delay"}, {"delay_ms", -1}},
                    Json{{"ping", "lose"}}, Json{{"subscribe", true}}, Json{{"images", "fail"}},
                    Json{{"images", "fail"}, {"percent", 101}}, Json{{"images", "broken"}}));
