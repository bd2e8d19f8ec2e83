/*
 * Checks how scenario files are read and that the committed demo can be played. Bad scenarios run
 * through a table that pairs each text with a fragment the error message must contain, and the
 * reading tests cover pauses and a missing file. The demo test then acts as a small player without
 * timers: it sends each step to SimFaults or SimPos, skips the rest, and collects the display
 * states it passes.
 */
#include <gtest/gtest.h>
#include <set>

#include "sim_faults.h"
#include "sim_pos.h"
#include "sim_scenario.h"
#include "support/fixtures.h"

namespace {

using Json = nlohmann::ordered_json;

// A scenario text and the fragment its refusal must mention, so the author of a file is told which
// field or step to mend. The name ends up in the test name and must be letters and digits only.
struct BadScenario
{
    const char *name;
    const char *text;
    const char *message;
};

class SimScenarioRefusalTest : public testing::TestWithParam<BadScenario>
{};

} // namespace

TEST_P(SimScenarioRefusalTest, NamesWhatIsWrong)
{
    // A plain catch is used because the message has to be inspected. Json::parse throws its own
    // exception type, not std::invalid_argument, so a typo in the table's JSON shows up as a
    // failure and not as an expected refusal.
    try {
        SimScenario::fromJson(Json::parse(GetParam().text));
        FAIL() << "accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Steps are counted from 1 in messages: the entry at index 1 without "do" is reported as step 2.
// The last row is refused for the combination, a loop whose only step has a pause of 0 and would
// repeat without any wait.
INSTANTIATE_TEST_SUITE_P(
    Files, SimScenarioRefusalTest,
    testing::Values(
        BadScenario{"NotAnObject", R"([])", "JSON object"},
        BadScenario{"NoSteps", R"({"loop": true})", "\"steps\""},
        BadScenario{"EmptySteps", R"({"steps": []})", "\"steps\""},
        BadScenario{"LoopNotBoolean", R"({"loop": 1, "steps": [{"do": "close"}]})", "\"loop\""},
        BadScenario{"StepWithoutDo", R"({"steps": [{"do": "close"}, {"x": 1}]})", "step 2"},
        BadScenario{"UnknownCommand", R"({"steps": [{"do": "dance"}]})", "\"dance\""},
        BadScenario{"NegativePause", R"({"steps": [{"do": "close", "after_ms": -5}]})",
                    "\"after_ms\""},
        BadScenario{"LoopWithoutPause",
                    R"({"loop": true, "step_delay_ms": 0, "steps": [{"do": "close"}]})", "pause"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimScenarioTest, StepsTakeTheDefaultPauseUnlessTheyNameTheirOwn)
{
    const SimScenario scenario = SimScenario::fromJson(Json::parse(
        R"({"step_delay_ms": 700, "steps": [{"do": "close"}, {"do": "wait", "after_ms": 5}]})"));
    EXPECT_FALSE(scenario.loop());
    ASSERT_EQ(scenario.steps().size(), 2u);
    // The first step names no pause and gets 700 from step_delay_ms; the second keeps its own 5.
    EXPECT_EQ(scenario.steps()[0].afterMs, 700);
    EXPECT_EQ(scenario.steps()[1].afterMs, 5);
    EXPECT_EQ(scenario.steps()[1].command["do"], "wait");
}

TEST(SimScenarioTest, ReadingAMissingFileFails)
{
    EXPECT_THROW(SimScenario::fromFile(QStringLiteral("/nonexistent/scenario.json")),
                 std::invalid_argument);
}

// The committed demo must play through twice without a refused command and pass every state
// the display has: idle, an open order, a loyalty client, a discount, payment, paid.
TEST(SimScenarioTest, DemoScenarioPlaysEveryDisplayStateAndLoops)
{
    const SimScenario scenario =
        SimScenario::fromFile(sourcePath(QStringLiteral("tools/terminal-sim/scenarios/demo.json")));
    ASSERT_TRUE(scenario.loop());
    SimPos pos(QStringLiteral("plugin"));
    SimFaults faults;
    std::set<std::string> seen;
    // The second round starts from whatever the first left behind. An order still open at the end
    // would make the next open command throw, so one round alone would not prove that the demo
    // loops.
    for (int round = 0; round < 2; ++round) {
        for (const SimScenario::Step &step : scenario.steps()) {
            const std::string name = step.command["do"].get<std::string>();
            // Faults go to their own object and do not alter the POS, so there is no display state
            // to record for them.
            if (name == "fault") {
                faults.apply(step.command);
                continue;
            }
            // Steps outside the POS command list are for the player, and apply() would refuse them
            // as unknown.
            if (!SimPos::commands().contains(QString::fromStdString(name)))
                continue;
            ASSERT_NO_THROW(pos.apply(step.command)) << step.command.dump();
            const AppContext context = pos.context();
            // The order of these branches matters: a paid order is still on the payment screen, so
            // testing the screen first would record it as "payment" and "paid" would never be
            // seen.
            if (!context.order())
                seen.insert("idle");
            else if (context.order()->isPayed())
                seen.insert("paid");
            else if (context.isPaymentScreen())
                seen.insert("payment");
            else
                seen.insert("order");
            // Client, discount and modifiers can be present in several stages, so they are
            // recorded beside the stage and not as branches of it.
            if (context.order() && context.order()->client())
                seen.insert("client");
            if (context.order() && !context.order()->discountAmount().isZero())
                seen.insert("discount");
            if (context.order() && context.order()->orderItems().size() > 0 &&
                !context.order()->orderItems()[0].primary().modifiers().isEmpty())
                seen.insert("modifiers");
        }
    }
    // Set equality works both ways: a state the demo no longer reaches fails, and so does a new
    // one that is not listed here.
    EXPECT_EQ(seen, (std::set<std::string>{"idle", "order", "client", "discount", "modifiers",
                                           "payment", "paid"}));
    EXPECT_FALSE(pos.context().order()) << "each round must end idle to loop cleanly";
}
