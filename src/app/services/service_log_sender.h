#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include "support/libs/logger/log_event.h"

class AppContext;
class Clock;
class DeploymentSettings;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Keeps every log event in a bounded buffer and pushes the buffer to the central log store
// (Loki push API) every few minutes, labelled with the screen's own id and the terminal and
// order it shows. An event stays until a push that carried it succeeded. Without the store's
// address and credentials shipping is off and nothing is kept.
class ServiceLogSender : public QObject
{
    Q_OBJECT

public:
    // The buffer holds this many events, plus the one being appended.
    static constexpr int kMaxEvents = 1000;
    // And no more than this in memory: a push of it stays well within what the log store
    // takes in one request. Past it the oldest events go, and one notice, pushed first, counts
    // them.
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
    static constexpr std::chrono::seconds kMaxAge{86400};
    static constexpr std::chrono::seconds kDefaultPushInterval{300};
    static constexpr std::chrono::seconds kDefaultRequestTimeout{30};
    // The stop waits this long at most for the last push: the program must end within 2 s.
    static constexpr std::chrono::milliseconds kDefaultStopPushBound{1000};
    static inline const QString kPushPath = QStringLiteral("/loki/api/v1/push/mobile");

    struct Settings
    {
        // Scheme, host and port of the log store, and the user and password of its Basic auth.
        QString url;
        QString user;
        QString password;
        std::chrono::milliseconds pushInterval{kDefaultPushInterval};
        std::chrono::milliseconds requestTimeout{kDefaultRequestTimeout};
        std::chrono::milliseconds stopPushBound{kDefaultStopPushBound};
    };

    // The log store of the installation; a demo may shorten the push interval there.
    static Settings settingsFrom(const DeploymentSettings &deployment);

    // Where the labels of a push come from, read at each push: the screen's own id and the
    // context on screen. Read through, because the sender exists from the first log line on,
    // long before the stores that know them.
    struct LabelSources
    {
        std::function<QString()> screenId;
        std::function<const std::optional<AppContext> &()> context;
    };

    ServiceLogSender(Settings settings, LabelSources labels, QNetworkAccessManager &network,
                     Clock &clock, QObject *parent = nullptr);
    // A push still in flight is abandoned, so its coroutine ends instead of waiting forever.
    ~ServiceLogSender() override;

    // Starts pushing, or says once that shipping is off. Called when the home screen is created.
    void init();
    // Never logs: it runs inside every log call.
    void addLog(const LogEvent &event);
    // (Re)starts the one pending push; none after the stop.
    void updateTimer();
    // One push of everything buffered; failures are logged and the events kept.
    QCoro::Task<> sendLogs();
    // The last push, when the program stops: what was logged since the previous push would die
    // with the process. Waits for the answer no longer than the stop bound; what did not arrive
    // then is lost. A push still in flight is abandoned (this one carries its events) and none
    // follows.
    void pushBeforeStop();

    bool isEnabled() const { return m_offReason.isEmpty(); }
    bool isPushPending() const { return m_timer.isActive(); }
    // Oldest first, without the notice of what the byte limit dropped.
    QList<LogEvent> bufferedEvents() const;
    // That notice, while it waits to be pushed.
    std::optional<LogEvent> dropNotice() const;
    // What the buffer holds in memory, the notice included.
    qint64 heldBytes() const;

private:
    struct Entry
    {
        quint64 id;
        LogEvent event;
    };

    // What a push carries: the drop notice, if any, then the buffer.
    std::deque<Entry> batch() const;
    void dropOldestBeyondBytes();
    QNetworkRequest pushRequest() const;
    QByteArray pushBody(const std::deque<Entry> &batch) const;
    // Why the finished `reply` is no success, if it is not; `waited` is what an aborted one got.
    static std::optional<QString> failureOf(QNetworkReply &reply, std::chrono::milliseconds waited);
    void _removeOldLogs();
    void onSuccessLogSend(const std::deque<Entry> &batch);
    void onErrorLogSend(const QString &error);
    void _removeLogsOlderThanAcceptableTime(const QString &text);
    // Removes the events created before `limit`; how many went.
    qsizetype removeCreatedBefore(std::chrono::microseconds limit);

    Settings m_settings;
    const LabelSources m_labels;
    QNetworkAccessManager &m_network;
    Clock &m_clock;
    QUrl m_pushUrl;
    // Empty while shipping is on; otherwise why it is off (which settings are missing).
    QString m_offReason;
    bool m_offReported = false;
    QTimer m_timer;
    QPointer<QNetworkReply> m_push;
    bool m_stopping = false;
    std::deque<Entry> m_buffer;
    qint64 m_bufferBytes = 0;
    std::optional<Entry> m_dropNotice;
    qint64 m_droppedEvents = 0;
    qint64 m_droppedBytes = 0;
    quint64 m_nextId = 0;
};
