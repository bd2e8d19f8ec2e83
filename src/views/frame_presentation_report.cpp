/*
 * Follows an applied context change until a frame that includes it is swapped, then logs the
 * change's creation time beside the swap time. An atomic stage hands the change along: the bus
 * handler sets changed, the scene synchronisation moves it to synchronized, and the swap moves it
 * to idle and queues the log call to this object's thread.
 */
#include "frame_presentation_report.h"

#include "app/models/events/event_app_context_changed.h"
#include "app/services/service_rabbit.h"
#include "support/libs/logger/logger_extension.h"

FramePresentationReport::FramePresentationReport(QQuickWindow *window, ToolsEventBus &bus,
                                                 const ServiceRabbit &rabbit)
    : QObject(window)
    , m_window(window)
{
    m_contextChanges = EventBusSubscription(
        bus.subscribe<EventAppContextChanged>([this, &rabbit](const EventAppContextChanged &) {
            const std::optional<QDateTime> &createdAt = rabbit.prevCreatedAt();
            m_pendingCreatedAt =
                createdAt ? createdAt->toString(Qt::ISODateWithMs) : QStringLiteral("null");
            // Set after the text, as the stage is what tells the synchronisation to copy it. A
            // change arriving between synchronisation and swap puts the stage back to changed, so
            // that swap logs nothing and a later frame reports the newer change.
            m_stage = Stage::changed;
            if (m_window)
                m_window->update();
        }));
    // The UI thread waits while the scene is synchronised, so the pending text is stable here.
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            Stage expected = Stage::changed;
            if (m_stage.compare_exchange_strong(expected, Stage::synchronized))
                m_createdAt = m_pendingCreatedAt;
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            Stage expected = Stage::synchronized;
            if (!m_stage.compare_exchange_strong(expected, Stage::idle))
                return;
            // The time is taken here, at the swap, so waiting in the event queue does not add to
            // it.
            QMetaObject::invokeMethod(
                this,
                [this, createdAt = m_createdAt, at = QDateTime::currentDateTime()] {
                    onPresented(createdAt, at);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FramePresentationReport::onPresented(const QString &createdAt, const QDateTime &presentedAt)
{
    logI(QStringLiteral("frame presented createdAt[%1] presentedAt[%2]")
             .arg(createdAt, presentedAt.toString(Qt::ISODateWithMs)));
}
