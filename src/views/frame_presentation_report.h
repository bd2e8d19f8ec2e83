#pragma once

#include <atomic>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "support/tools/tools_event_bus.h"

class ServiceRabbit;

// Logs when the first frame showing a newly applied context has reached the screen, with that
// context's creation time, so publish-to-glass latency can be measured from the log alone.
class FramePresentationReport : public QObject
{
    Q_OBJECT

public:
    // Hears of applied contexts on `bus`; `rabbit` knows when the last one was created.
    FramePresentationReport(QQuickWindow *window, ToolsEventBus &bus, const ServiceRabbit &rabbit);

private:
    // Frames may be rendered on their own thread: a change counts once the scene has been
    // synchronised after it, and is reported when that frame is swapped.
    enum class Stage { idle, changed, synchronized };

    void onPresented(const QString &createdAt, const QDateTime &presentedAt);

    QPointer<QQuickWindow> m_window;
    EventBusSubscription m_contextChanges;
    std::atomic<Stage> m_stage{Stage::idle};
    // Written on the UI thread, read while it waits for the synchronisation.
    QString m_pendingCreatedAt;
    // The synchronised change; render side only.
    QString m_createdAt;
};
