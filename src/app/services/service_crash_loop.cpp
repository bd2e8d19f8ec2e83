/*
 * Keeps a record of unclean ends and of the last presented context in the storage, and derives
 * safe mode from it at start. init() must come first: it judges the previous run, then marks this
 * one as running. restoreLastGoodContext() relies on the mode found there. While running, a
 * context change raises a flag, the next presented frame picks up the context, and
 * saveLastGoodContext() writes it, spaced by a timer. onDispose() writes what is pending and
 * clears the running mark.
 */
#include "service_crash_loop.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>

#include "app/models/events/event_app_context_changed.h"
#include "app/services/crash_loop_rule.h"
#include "app/services/service_app_context.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"

namespace {

// Empty text or text that is not a JSON array gives an empty list, as on the very first start.
QList<QDateTime> readEnds(const QString &text)
{
    QList<QDateTime> ends;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        ends.append(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
    return ends;
}

QString writeEnds(const QList<QDateTime> &ends)
{
    QJsonArray array;
    for (const QDateTime &end : ends)
        array.append(end.toString(Qt::ISODateWithMs));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The settings file is no place for the guest's name, phone and card: safe mode shows the order
// without its client until the terminal's next context.
QString keptText(const AppContext &context)
{
    // Erasing by key throws on anything but an object, hence the check: an order that is null or
    // missing is left as it is. Erasing an absent client does nothing.
    nlohmann::ordered_json json = context.toJson();
    if (json.contains("order") && json["order"].is_object())
        json["order"].erase("client");
    return QString::fromStdString(json.dump());
}

} // namespace

ServiceCrashLoop::ServiceCrashLoop(ToolsStorage &storage, const Clock &clock, ToolsEventBus &events,
                                   ServiceAppContext &contexts,
                                   std::chrono::milliseconds saveSpacing)
    : m_storage(storage)
    , m_clock(clock)
    , m_events(events)
    , m_contexts(contexts)
{
    m_saveSpacing.setSingleShot(true);
    m_saveSpacing.setInterval(saveSpacing);
    // The timer is single-shot and saving restarts it. When it runs out with nothing waiting it
    // stays idle, and the next presented context is written at once.
    connect(&m_saveSpacing, &QTimer::timeout, this, [this] {
        if (m_presentedUnsaved)
            saveLastGoodContext();
    });
}

void ServiceCrashLoop::init()
{
    const QDateTime now = m_clock.now();
    QList<QDateTime> ends = readEnds(m_storage.getString(keyUncleanEnds));
    const bool previousEndedUnclean = m_storage.getBool(keyRunning);
    // When the previous run died is not recorded, so the time of this start stands for it.
    if (previousEndedUnclean)
        ends.append(now);
    ends = CrashLoopRule::recent(ends, now);
    m_uncleanEnds = int(ends.size());
    m_isSafeMode = CrashLoopRule::isSafeMode(ends, now);
    if (previousEndedUnclean)
        logE(QStringLiteral("App: перезапуск после аварийного завершения "
                            "аварийныхЗавершенийЗа30мин[%1]")
                 .arg(m_uncleanEnds));
    if (m_isSafeMode)
        logE(QStringLiteral("App: безопасный режим аварийныхЗавершенийЗа30мин[%1]")
                 .arg(m_uncleanEnds));
    m_storage.putString(keyUncleanEnds, writeEnds(ends));
    // Only a run that wrote the context itself is held against it. If run A writes one and
    // crashes, the next start sets the mark; if that run crashes before writing its own, the mark
    // stays. The flag must be read before it is cleared for this run below.
    if (previousEndedUnclean && m_storage.getBool(keyLastGoodContextOfRun))
        m_storage.putBool(keyLastGoodContextEndedUnclean, true);
    m_storage.putBool(keyLastGoodContextOfRun, false);
    m_storage.putBool(keyRunning, true);
    // Left to the next turn of the event loop, a crash in the first frame would go uncounted,
    // and a screen that crashes there every time would never reach safe mode.
    m_storage.sync();
    // Only a flag is raised here; the context is read when a frame shows it.
    m_contextChanges = EventBusSubscription(m_events.subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged &) { m_contextUnsaved = true; }));
    m_initialized = true;
}

void ServiceCrashLoop::restoreLastGoodContext()
{
    if (!m_isSafeMode)
        return;
    const QString text = m_storage.getString(keyLastGoodContext);
    if (text.isEmpty())
        return;
    // A missing or unreadable time gives an invalid date, which the log below prints as "null".
    const QDateTime presentedAt =
        QDateTime::fromString(m_storage.getString(keyLastGoodContextAt), Qt::ISODateWithMs);
    switch (CrashLoopRule::restore(presentedAt, m_storage.getBool(keyLastGoodContextEndedUnclean),
                                   m_clock.now())) {
    case CrashLoopRule::Restore::allowed:
        break;
    case CrashLoopRule::Restore::endedUncleanUnder:
        logI(QStringLiteral("App: безопасный режим, последний контекст не показан "
                            "причина[аварийное завершение при нём]"));
        return;
    case CrashLoopRule::Restore::tooOld:
        logI(QStringLiteral("App: безопасный режим, последний контекст не показан "
                            "причина[устарел] записан[%1]")
                 .arg(presentedAt.isValid() ? presentedAt.toString(Qt::ISODateWithMs)
                                            : QStringLiteral("null")));
        return;
    }
    // A record that cannot be parsed is logged and the start goes on, with m_restoredContext still
    // false.
    try {
        m_contexts.setContext(AppContext::fromJson(JsonParser::parse(text.toStdString())));
        m_restoredContext = true;
        logI(QStringLiteral("App: безопасный режим, показан последний контекст"));
    } catch (const std::exception &e) {
        logE(QStringLiteral("App: последний контекст не прочитан"), e);
    }
}

// Meant for every frame: without a context change since the last one it returns at once.
void ServiceCrashLoop::onFramePresented()
{
    if (!m_contextUnsaved)
        return;
    m_contextUnsaved = false;
    const std::optional<AppContext> &context = m_contexts.payload();
    if (!context)
        return;
    // The one on screen now: a later context may be applied before the spacing ends and
    // never reach the display.
    m_presentedUnsaved = context;
    // With a spacing of 5 s, a context presented at 0 s is written at once; those at 1 s and 3 s
    // only replace the waiting one, and the timer writes the one from 3 s at 5 s.
    if (!m_saveSpacing.isActive())
        saveLastGoodContext();
}

// m_presentedUnsaved must hold a context. The new record starts without the unclean mark of the
// one it replaces.
void ServiceCrashLoop::saveLastGoodContext()
{
    m_storage.putString(keyLastGoodContext, keptText(*m_presentedUnsaved));
    m_storage.putString(keyLastGoodContextAt, m_clock.now().toString(Qt::ISODateWithMs));
    m_storage.putBool(keyLastGoodContextOfRun, true);
    m_storage.putBool(keyLastGoodContextEndedUnclean, false);
    m_presentedUnsaved.reset();
    m_saveSpacing.start();
}

void ServiceCrashLoop::onDispose()
{
    // Without init() the running mark still belongs to the previous run; clearing it would hide
    // that run's crash.
    if (!m_initialized)
        return;
    if (m_presentedUnsaved)
        saveLastGoodContext();
    // Written to disk when the storage goes, after this service.
    m_storage.putBool(keyRunning, false);
}
