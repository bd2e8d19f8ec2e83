/*
 * Judges by the given times alone and keeps no state: whether recent unclean ends call for safe
 * mode, and whether the last context may be put back.
 */
#include "crash_loop_rule.h"

#include <algorithm>

QList<QDateTime> CrashLoopRule::recent(const QList<QDateTime> &ends, const QDateTime &now)
{
    const QDateTime since = now.addSecs(-std::chrono::seconds(kWindow).count());
    QList<QDateTime> result;
    for (const QDateTime &end : ends) {
        // At 12:30:00 an end at 12:00:00 has just dropped out, while ends at 12:00:01 and at
        // 12:30:00 itself count.
        if (end.isValid() && end > since && end <= now)
            result.append(end);
    }
    std::sort(result.begin(), result.end());
    return result;
}

bool CrashLoopRule::isSafeMode(const QList<QDateTime> &ends, const QDateTime &now)
{
    return recent(ends, now).size() >= kUncleanEnds;
}

CrashLoopRule::Restore CrashLoopRule::restore(const QDateTime &presentedAt, bool endedUncleanUnder,
                                              const QDateTime &now)
{
    if (endedUncleanUnder)
        return Restore::endedUncleanUnder;
    // A time after now comes from a clock set back: its age is unknown.
    if (!presentedAt.isValid() || presentedAt > now ||
        presentedAt.msecsTo(now) > std::chrono::milliseconds(kRestoreMaxAge).count())
        return Restore::tooOld;
    // The age limit is inclusive: a context exactly ten minutes old is still allowed.
    return Restore::allowed;
}
