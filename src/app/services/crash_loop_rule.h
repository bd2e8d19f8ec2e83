#pragma once

#include <chrono>

#include <QDateTime>
#include <QList>

// When the screen starts in its safe mode: after three unclean ends (a crash, a watchdog
// abort, a kill) within the last thirty minutes. And when safe mode may put back the last
// context that reached the display: only a recent one, and not one a run ended unclean under,
// for it may be what breaks the screen. Otherwise the guest would see an old order, perhaps
// somebody else's.
class CrashLoopRule
{
public:
    static constexpr int kUncleanEnds = 3;
    static constexpr std::chrono::minutes kWindow{30};
    static constexpr std::chrono::minutes kRestoreMaxAge{10};

    enum class Restore { allowed, endedUncleanUnder, tooOld };

    // The ends that still count at `now`, oldest first; older ones (and any from the future,
    // after the clock was set back) drop out.
    static QList<QDateTime> recent(const QList<QDateTime> &ends, const QDateTime &now);
    static bool isSafeMode(const QList<QDateTime> &ends, const QDateTime &now);
    // `presentedAt`: when the context was last written as good (invalid when unknown).
    static Restore restore(const QDateTime &presentedAt, bool endedUncleanUnder,
                           const QDateTime &now);
};
