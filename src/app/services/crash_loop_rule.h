#pragma once

#include <chrono>

#include <QDateTime>
#include <QList>

// When the screen starts in its safe mode: after three unclean ends (a crash, a watchdog
// abort, a kill) within the last thirty minutes.
class CrashLoopRule
{
public:
    static constexpr int kUncleanEnds = 3;
    static constexpr std::chrono::minutes kWindow{30};

    // The ends that still count at `now`, oldest first; older ones (and any from the future,
    // after the clock was set back) drop out.
    static QList<QDateTime> recent(const QList<QDateTime> &ends, const QDateTime &now);
    static bool isSafeMode(const QList<QDateTime> &ends, const QDateTime &now);
};
