#pragma once

#include <chrono>
#include <optional>

// Whether the UI is alive enough for a watchdog ping: its event loop turned recently, and no
// frame has been in the making for too long. An idle screen may render nothing for hours and is
// healthy all the same, so only a frame begun and not presented counts against it. Times are
// monotonic (a wall-clock step must not look like a hang) and handed in by the caller.
class UiLiveness
{
public:
    using Time = std::chrono::steady_clock::time_point;

    struct Limits
    {
        // Longest the event loop may stay silent.
        std::chrono::milliseconds loopSilence{10000};
        // Longest a begun frame may take to reach the display.
        std::chrono::milliseconds framePending{10000};
    };

    explicit UiLiveness(Limits limits, Time start);

    void onLoopTurned(Time now);
    // A frame began rendering; the first unpresented one sets the pending time.
    void onFrameBegun(Time now);
    // Every frame begun so far has been presented.
    void onFramePresented(Time now);

    bool isAlive(Time now) const;
    // Why not, for the log line: "eventLoop" or "frame"; empty while alive.
    const char *stallOf(Time now) const;

private:
    Limits m_limits;
    Time m_lastTurn;
    std::optional<Time> m_framePendingSince;
};
