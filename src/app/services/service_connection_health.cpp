/*
 * Tallies what happens on the Rabbit link, context updates, subscribes and pings, and turns the
 * tallies into one log line per window. The mark methods change state in memory or log at once;
 * errors with a text do both. The timer started by init() calls logWindowSummary(), which prints
 * the counts and then clears them through resetWindow(). The connected flag and the last-event
 * times outlive the reset, so a quiet window still shows the state of the link. onDispose() stops
 * the timer and logs the unfinished window.
 */
#include "service_connection_health.h"

#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"

// now() already reads m_clock here, which works because members are initialised in declaration
// order and m_clock is declared before m_windowStart.
ServiceConnectionHealth::ServiceConnectionHealth(Clock &clock, std::chrono::milliseconds window)
    : m_clock(clock)
    , m_window(window)
    , m_windowStart(now())
{}

QDateTime ServiceConnectionHealth::now() const
{
    return m_clock.now();
}

// Starts a new window but keeps the counts: events marked before this call appear in the first
// summary. A second call replaces the timer instead of adding one.
void ServiceConnectionHealth::init()
{
    m_windowTimer.reset();
    m_windowStart = now();
    m_windowTimer = std::make_unique<QTimer>();
    // The connection has no context object, yet the captured `this` stays valid: the timer belongs
    // to this object and takes the connection with it when destroyed.
    QObject::connect(m_windowTimer.get(), &QTimer::timeout, [this] { logWindowSummary(); });
    m_windowTimer->start(m_window);
    // Whole minutes, rounded down: a window of 90 seconds is logged as 1.
    logI(QStringLiteral("Мониторинг подключения запущен периодМинут[%1]")
             .arg(std::chrono::duration_cast<std::chrono::minutes>(m_window).count()));
}

// The last window is usually cut short; its summary is logged here so that its counts are not
// lost.
void ServiceConnectionHealth::onDispose()
{
    m_windowTimer.reset();
    logWindowSummary();
}

// Each call counts, even when the flag is already set, so two connects without a disconnect
// between them show as 2.
void ServiceConnectionHealth::markRabbitConnected()
{
    m_isRabbitConnected = true;
    ++m_rabbitConnects;
    m_lastRabbitConnectedAt = now();
}

void ServiceConnectionHealth::markRabbitDisconnected()
{
    m_isRabbitConnected = false;
    ++m_rabbitDisconnects;
    m_lastRabbitDisconnectedAt = now();
}

void ServiceConnectionHealth::markRabbitError(const QString &error)
{
    ++m_rabbitErrors;
    m_lastRabbitErrorAt = now();
    logE(QStringLiteral("Мониторинг подключения: ошибка Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitMessageReceived()
{
    ++m_rabbitMessages;
}

void ServiceConnectionHealth::markRabbitDecodeError(const QString &error)
{
    ++m_rabbitDecodeErrors;
    logE(QStringLiteral("Мониторинг подключения: ошибка декодирования Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitIgnored(const QString &reason)
{
    increment(m_ignoredByReason, reason);
}

// An update without a creation time is still counted and dated; only its log line is left out.
void ServiceConnectionHealth::markContextUpdated(const std::optional<QString> &createdAt)
{
    ++m_contextUpdates;
    m_lastContextUpdateAt = now();
    if (createdAt)
        logI(QStringLiteral("Мониторинг подключения: контекст обновлен createdAt[%1]")
                 .arg(*createdAt));
}

// The total and the per-source count move together and are reset together, so the per-source
// counts add up to the total.
void ServiceConnectionHealth::markSubscribeSuccess(const QString &source)
{
    ++m_subscribeSuccesses;
    m_lastSubscribeSuccessAt = now();
    increment(m_subscribeSuccessBySource, source);
}

void ServiceConnectionHealth::markSubscribeError(const QString &error, const QString &source)
{
    ++m_subscribeErrors;
    m_lastSubscribeErrorAt = now();
    increment(m_subscribeErrorsBySource, source);
    logE(QStringLiteral("Мониторинг подключения: ошибка subscribe источник[%1] ошибка[%2]")
             .arg(source, error));
}

void ServiceConnectionHealth::markPingSuccess()
{
    ++m_pingSuccesses;
}

// An error without a text shows up only in the summary's count.
void ServiceConnectionHealth::markPingError(const std::optional<QString> &error)
{
    ++m_pingErrors;
    if (error)
        logE(QStringLiteral("Мониторинг подключения: ошибка ping [%1]").arg(*error));
}

void ServiceConnectionHealth::markPingRabbitReceived()
{
    logI(QStringLiteral("Мониторинг подключения: ping доставлен по Rabbit"));
}

void ServiceConnectionHealth::logWindowSummary()
{
    // Both divisions drop the remainder: 1799 seconds give 29 minutes, 1800 give 30.
    const qint64 minutes = m_windowStart.secsTo(now()) / 60;
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    // Built in three pieces, each with its own placeholders from %1. The texts go in through the
    // multi-argument arg(), which replaces in one pass, so a reason or source containing "%5" is
    // not taken for a placeholder.
    const QString line =
        QStringLiteral("Сводка состояния подключения окноМинут[%1] rabbitПодключенСейчас[%2] "
                       "rabbitПодключения[%3] rabbitОтключения[%4] rabbitОшибки[%5] "
                       "rabbitСообщения[%6] обновленияКонтекста[%7] "
                       "ошибкиДекодированияRabbit[%8] subscribeУспех[%9] ")
            .arg(minutes)
            .arg(flag(m_isRabbitConnected))
            .arg(m_rabbitConnects)
            .arg(m_rabbitDisconnects)
            .arg(m_rabbitErrors)
            .arg(m_rabbitMessages)
            .arg(m_contextUpdates)
            .arg(m_rabbitDecodeErrors)
            .arg(m_subscribeSuccesses) +
        QStringLiteral("subscribeОшибки[%1] pingУспех[%2] pingОшибки[%3] игнорыПоПричинам[%4] "
                       "subscribeУспехПоИсточнику[%5] subscribeОшибкиПоИсточнику[%6] ")
            .arg(m_subscribeErrors)
            .arg(m_pingSuccesses)
            .arg(m_pingErrors)
            .arg(mapText(m_ignoredByReason), mapText(m_subscribeSuccessBySource),
                 mapText(m_subscribeErrorsBySource)) +
        QStringLiteral("последнееПодключениеRabbit[%1] последнееОтключениеRabbit[%2] "
                       "последняяОшибкаRabbit[%3] последнееОбновлениеКонтекста[%4] "
                       "последнийУспехSubscribe[%5] последняяОшибкаSubscribe[%6]")
            .arg(timeText(m_lastRabbitConnectedAt), timeText(m_lastRabbitDisconnectedAt),
                 timeText(m_lastRabbitErrorAt), timeText(m_lastContextUpdateAt),
                 timeText(m_lastSubscribeSuccessAt), timeText(m_lastSubscribeErrorAt));
    logI(line);
    resetWindow();
}

// The connected flag and the last-event times stay: a link that came up two windows ago reads as
// connected with 0 connects.
void ServiceConnectionHealth::resetWindow()
{
    m_windowStart = now();
    m_rabbitConnects = m_rabbitDisconnects = m_rabbitErrors = m_rabbitMessages = 0;
    m_contextUpdates = m_rabbitDecodeErrors = m_subscribeSuccesses = m_subscribeErrors = 0;
    m_pingSuccesses = m_pingErrors = 0;
    m_ignoredByReason.clear();
    m_subscribeSuccessBySource.clear();
    m_subscribeErrorsBySource.clear();
}

// A linear search keeps the keys in order of first appearance; marking a, b, a gives a:2,b:1 in
// mapText().
void ServiceConnectionHealth::increment(CountMap &map, const QString &key)
{
    for (auto &[name, count] : map) {
        if (name == key) {
            ++count;
            return;
        }
    }
    map.append({key, 1});
}

QString ServiceConnectionHealth::mapText(const CountMap &map)
{
    if (map.isEmpty())
        return QStringLiteral("-");
    QStringList entries;
    for (const auto &[name, count] : map)
        entries.append(name + QLatin1Char(':') + QString::number(count));
    return entries.join(QLatin1Char(','));
}

// "null" means the event has not happened since this object was made, not merely in this window.
QString ServiceConnectionHealth::timeText(const std::optional<QDateTime> &time)
{
    return time ? time->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                : QStringLiteral("null");
}
