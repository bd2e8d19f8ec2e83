/*
 * Decides from creation times whether a context is applied or dropped, and logs why. admit() runs
 * check() and stores the time of an accepted context as the new baseline. check() alone never sets
 * a baseline, but it does clear one that lies too far in the future.
 */
#include "context_ordering.h"

#include "log_values.h"
#include "support/libs/logger/logger_extension.h"

std::optional<QString> ContextOrdering::admit(const std::optional<QDateTime> &createdAt,
                                              const QDateTime &now,
                                              const std::optional<QString> &contextTerminalId)
{
    std::optional<QString> dropped = check(createdAt, now, contextTerminalId);
    // An accepted older context moves the baseline back: after 12:00:10, one from 12:00:04 is
    // applied, and the next may then be as old as 11:59:54.
    if (!dropped)
        m_prevCreatedAt = createdAt;
    return dropped;
}

std::optional<QString> ContextOrdering::check(const std::optional<QDateTime> &createdAt,
                                              const QDateTime &now,
                                              const std::optional<QString> &contextTerminalId)
{
    // At 12:00:00 the horizon is 12:05:00, and a time exactly on it still passes.
    const QDateTime horizon = now.addSecs(kFutureTolerance.count());
    // A clock set back can leave such a baseline. Keeping it would drop correctly stamped contexts
    // as old until the clock caught up.
    if (m_prevCreatedAt && *m_prevCreatedAt > horizon) {
        logE(QStringLiteral("Сброс некорректного prevCreatedAt из будущего prevCreatedAt[%1] "
                            "now[%2]")
                 .arg(LogValues::time(m_prevCreatedAt), LogValues::time(now)));
        m_prevCreatedAt.reset();
    }
    const std::optional<QDateTime> prev = m_prevCreatedAt;
    if (createdAt && *createdAt > horizon) {
        logE(QStringLiteral("Игнор сообщения с подозрительным createdAt из будущего "
                            "newCreatedAt[%1] now[%2]")
                 .arg(LogValues::time(createdAt), LogValues::time(now)));
        return kReasonFuture;
    }
    if (prev && createdAt && *createdAt < *prev) {
        const qint64 deltaMs = createdAt->msecsTo(*prev);
        const QString times = QStringLiteral("prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                                  .arg(LogValues::time(prev), LogValues::time(createdAt))
                                  .arg(deltaMs);
        // A difference of exactly 10000 ms is still accepted; 10001 is dropped.
        if (deltaMs > std::chrono::milliseconds(kReorderTolerance).count()) {
            logI(QStringLiteral("Игнор старого сообщения. ") + times);
            return kReasonOld;
        }
        logI(QStringLiteral("Принимаем слегка несортированное сообщение ") + times);
    }
    if (!createdAt) {
        logI(QStringLiteral("Применяем контекст без createdAt prevCreatedAt[%1] "
                            "contextTerminalId[%2]")
                 .arg(LogValues::time(prev), LogValues::text(contextTerminalId)));
    }
    return std::nullopt;
}
