#include <gtest/gtest.h>

#include "sim_faults.h"

using Json = nlohmann::ordered_json;

TEST(SimFaultsTest, EndpointModesAreSetAndClearedOnePerEndpoint)
{
    SimFaults faults;
    faults.apply({{"endpoint", "connect"}, {"mode", "500"}});
    faults.apply({{"endpoint", "task"}, {"mode", "timeout"}});
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::connect), SimFaults::Mode::error500);
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::task), SimFaults::Mode::timeout);
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::auth), SimFaults::Mode::none);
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
    faults.apply({{"ping", "drop"}, {"subscribe", "offline"}});
    EXPECT_TRUE(faults.dropPingEcho());
    EXPECT_TRUE(faults.subscribeOffline());
    faults.apply({{"ping", "normal"}});
    EXPECT_FALSE(faults.dropPingEcho());
    EXPECT_EQ(faults.pingEchoDelayMs(), 0);
    faults.apply({{"endpoint", "auth"}, {"mode", "500"}});
    faults.apply({{"clear", true}});
    EXPECT_FALSE(faults.subscribeOffline());
    EXPECT_EQ(faults.mode(SimFaults::Endpoint::auth), SimFaults::Mode::none);
}

class SimFaultsRefusalTest : public testing::TestWithParam<Json>
{};

TEST_P(SimFaultsRefusalTest, Throws)
{
    SimFaults faults;
    EXPECT_THROW(faults.apply(GetParam()), std::invalid_argument) << GetParam().dump();
}

INSTANTIATE_TEST_SUITE_P(Switches, SimFaultsRefusalTest,
                         testing::Values(Json{{"do", "fault"}},
                                         Json{{"endpoint", "ping"}, {"mode", "500"}},
                                         Json{{"endpoint", "auth"}, {"mode", "404"}},
                                         Json{{"endpoint", "auth"}}, Json{{"ping", "delay"}},
                                         Json{{"ping", "delay"}, {"delay_ms", -1}},
                                         Json{{"ping", "lose"}}, Json{{"subscribe", true}}));
