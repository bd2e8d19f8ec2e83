#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include "app/models/app_context/app_context.h"
#include "support/registry/registry.h"
#include "support/tools/tools_event_bus.h"

class Clock;
class ServiceAppContext;
class ToolsStorage;

// Counts the screen's unclean ends and decides its safe mode at start (CrashLoopRule). A run
// marks itself running in the preferences; a clean stop clears the mark, so a mark found at the
// next start means the previous run crashed, hung until the watchdog aborted it, or was killed.
// It also keeps the last context that reached the display: in safe mode the screen shows it at
// once, when CrashLoopRule allows, and tells staff why, while the link starts as usual and
// replaces it with the terminal's next one. The record is written at most
// once per `saveSpacing`: contexts arrive several times a second while the cashier works, and
// writing the settings file at each one costs the UI thread and the machine's flash.
class ServiceCrashLoop : public QObject, public Disposable
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultSaveSpacing{5000};

    static inline const QString keyRunning = QStringLiteral("ServiceCrashLoop.keyRunning");
    static inline const QString keyUncleanEnds = QStringLiteral("ServiceCrashLoop.keyUncleanEnds");
    static inline const QString keyLastGoodContext =
        QStringLiteral("ServiceCrashLoop.keyLastGoodContext");
    // When the last good context was written.
    static inline const QString keyLastGoodContextAt =
        QStringLiteral("ServiceCrashLoop.keyLastGoodContextAt");
    // The running program wrote the last good context: should it end unclean, it did so under
    // that context.
    static inline const QString keyLastGoodContextOfRun =
        QStringLiteral("ServiceCrashLoop.keyLastGoodContextOfRun");
    static inline const QString keyLastGoodContextEndedUnclean =
        QStringLiteral("ServiceCrashLoop.keyLastGoodContextEndedUnclean");

    // The storage and the clock are the ones the clean stop writes with: taken here, they are
    // made before this service and so disposed after it.
    // `contexts` is the context store it watches (through `events`) and restores into.
    ServiceCrashLoop(ToolsStorage &storage, const Clock &clock, ToolsEventBus &events,
                     ServiceAppContext &contexts,
                     std::chrono::milliseconds saveSpacing = kDefaultSaveSpacing);

    // Reads and updates the record of this start; storage must be usable.
    void init();
    // In safe mode, puts the last good context into the context store when it may be shown.
    void restoreLastGoodContext();
    // A frame reached the display; the context applied before it is a good one.
    void onFramePresented();
    // The clean stop: the next start does not count this run.
    void onDispose() override;

    bool isSafeMode() const { return m_isSafeMode; }
    // Unclean ends within the rule's window, this start included.
    int uncleanEnds() const { return m_uncleanEnds; }
    // Safe mode put the last good context on screen.
    bool restoredContext() const { return m_restoredContext; }

private:
    void saveLastGoodContext();

    ToolsStorage &m_storage;
    const Clock &m_clock;
    ToolsEventBus &m_events;
    ServiceAppContext &m_contexts;
    EventBusSubscription m_contextChanges;
    QTimer m_saveSpacing;
    // Presented while the spacing ran: written when it ends.
    std::optional<AppContext> m_presentedUnsaved;
    bool m_contextUnsaved = false;
    bool m_initialized = false;
    bool m_isSafeMode = false;
    bool m_restoredContext = false;
    int m_uncleanEnds = 0;
};
