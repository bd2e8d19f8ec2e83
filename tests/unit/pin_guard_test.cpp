/*
 * Checks how PinGuard makes the user wait after wrong PINs, first as a plain table over
 * waitAfter() and then as one story with a manual clock. In the story the count outlives the guard
 * object through ToolsStorage, and onRight() clears it.
 */
#include <gtest/gtest.h>

#include "app/view_rules/pin_guard.h"
#include "support/manual_clock.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

using namespace std::chrono_literals;

struct WaitCase
{
    int wrongInARow;
    std::chrono::seconds wait;
};

class PinGuardWaitTest : public ::testing::TestWithParam<WaitCase>
{};

class PinGuardTest : public RegistryTest
{};

} // namespace

TEST_P(PinGuardWaitTest, FiveWrongPinsStartTheWaitWhichDoublesUpToAQuarterOfAnHour)
{
    EXPECT_EQ(PinGuard::waitAfter(GetParam().wrongInARow), GetParam().wait);
}

// From five on the wait is 30 s doubled for each further wrong PIN: 7 gives 30 * 2 * 2 = 120 s.
// Ten would give 960 s and is held at 900 s. The count of 1000 shows that the doubling does not
// overflow.
INSTANTIATE_TEST_SUITE_P(Counts, PinGuardWaitTest,
                         ::testing::Values(WaitCase{0, 0s}, WaitCase{4, 0s}, WaitCase{5, 30s},
                                           WaitCase{6, 60s}, WaitCase{7, 120s}, WaitCase{9, 480s},
                                           WaitCase{10, 900s}, WaitCase{11, 900s},
                                           WaitCase{1000, 900s}));

TEST_F(PinGuardTest, TheWaitSurvivesARestartAndARightPinStartsAfresh)
{
    ManualClock &clock = ManualClock::install();
    {
        PinGuard guard(service<ToolsStorage>());
        for (int i = 0; i < 4; ++i)
            guard.onWrong(clock.now());
        EXPECT_EQ(guard.waitLeft(clock.now()), 0s);
        guard.onWrong(clock.now());
        EXPECT_EQ(guard.waitLeft(clock.now()), 30s);
    }
    // What a new start reads from the store.
    service<ToolsStorage>().sync();
    PinGuard restarted(service<ToolsStorage>());
    EXPECT_EQ(restarted.wrongInARow(), 5);
    // 30 s less 10.5 s leaves 19.5 s, reported as 20 s. The next 19.5 s bring the total to exactly
    // 30 s.
    clock.advance(10500ms);
    EXPECT_EQ(restarted.waitLeft(clock.now()), 20s) << "a part of a second counts as a second";
    clock.advance(19500ms);
    EXPECT_EQ(restarted.waitLeft(clock.now()), 0s);

    // A wait that has run out does not clear the count, so this is the sixth wrong PIN.
    restarted.onWrong(clock.now());
    EXPECT_EQ(restarted.waitLeft(clock.now()), 60s);

    restarted.onRight();
    EXPECT_EQ(restarted.wrongInARow(), 0);
    EXPECT_EQ(restarted.waitLeft(clock.now()), 0s);
    restarted.onWrong(clock.now());
    EXPECT_EQ(restarted.waitLeft(clock.now()), 0s) << "five more before the next wait";
}
