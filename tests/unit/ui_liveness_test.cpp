#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/utils/ui_liveness.h"

namespace {

using namespace std::chrono_literals;

enum class Step { loopTurned, frameBegun, framePresented };

struct At
{
    std::chrono::milliseconds time;
    Step step;
};

struct Case
{
    const char *name;
    std::vector<At> steps;
    std::chrono::milliseconds askedAt;
    std::string stall;
};

// Limits of 10 s for the loop and 5 s for a frame; time 0 is the start.
const UiLiveness::Limits kLimits{10s, 5s};

class UiLivenessTest : public ::testing::TestWithParam<Case>
{};

} // namespace

TEST_P(UiLivenessTest, PingsOnlyWhileTheLoopTurnsAndFramesArrive)
{
    const Case &c = GetParam();
    const UiLiveness::Time start{};
    UiLiveness liveness(kLimits, start);
    for (const At &at : c.steps) {
        switch (at.step) {
        case Step::loopTurned:
            liveness.onLoopTurned(start + at.time);
            break;
        case Step::frameBegun:
            liveness.onFrameBegun(start + at.time);
            break;
        case Step::framePresented:
            liveness.onFramePresented(start + at.time);
            break;
        }
    }
    EXPECT_EQ(liveness.stallOf(start + c.askedAt), c.stall);
    EXPECT_EQ(liveness.isAlive(start + c.askedAt), c.stall.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLivenessTest,
    ::testing::Values(
        // An idle screen draws nothing for hours; its loop turning is enough.
        Case{"idleScreenTurningLoop", {{3599s, Step::loopTurned}}, 3600s, ""},
        Case{"justStarted", {}, 10s, ""},
        Case{"loopSilentPastLimit", {{1s, Step::loopTurned}}, 11001ms, "eventLoop"},
        Case{"framePresentedInTime",
             {{1s, Step::frameBegun}, {1100ms, Step::framePresented}, {20s, Step::loopTurned}},
             21s,
             ""},
        Case{"frameStillWithinLimit", {{1s, Step::frameBegun}, {6s, Step::loopTurned}}, 6s, ""},
        // The render side stopped presenting while the loop goes on.
        Case{"frameNeverPresented", {{1s, Step::frameBegun}, {7s, Step::loopTurned}}, 7s, "frame"},
        // Pending counts from the first frame not presented, not the latest one begun.
        Case{"laterFramesDoNotRestartTheWait",
             {{1s, Step::frameBegun}, {4s, Step::frameBegun}, {7s, Step::loopTurned}},
             7s,
             "frame"},
        Case{"recoversOncePresented",
             {{1s, Step::frameBegun},
              {8s, Step::framePresented},
              {9s, Step::frameBegun},
              {10s, Step::loopTurned}},
             10s,
             ""},
        // Both stalled: the loop is named, it is the cause of everything else.
        Case{"loopAndFrameStalled", {{1s, Step::frameBegun}}, 12s, "eventLoop"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
