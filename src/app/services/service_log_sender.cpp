/*
 * Buffers log events and posts them as JSON to a Loki push address, from a single-shot timer and
 * once more at the stop. addLog appends an entry under a rising id; sendLogs and pushBeforeStop
 * copy the buffer into a batch, post it and hand the outcome to onSuccessLogSend, which removes
 * what the batch carried, or to onErrorLogSend, which keeps it except for events the store calls
 * too old. Both then re-arm the timer through updateTimer, which does nothing once m_stopping is
 * set. The constructor decides whether shipping is on, and m_offReason holds that decision.
 */
#include "service_log_sender.h"

#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <qcoro/qcoronetworkreply.h>

#include "app/models/app_context/app_context.h"
#include "configs/deployment_settings.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

namespace {

using Json = nlohmann::ordered_json;
using std::chrono::microseconds;

microseconds sinceEpoch(const LogEvent &event)
{
    return std::chrono::duration_cast<microseconds>(event.time.time_since_epoch());
}

microseconds sinceEpoch(const QDateTime &time)
{
    return std::chrono::duration_cast<microseconds>(
        std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

// Adds the label when the value is there and not empty.
void addLabel(Json &labels, const char *name, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        labels[name] = value->toStdString();
}

Json streamLabels(const ServiceLogSender::LabelSources &sources)
{
    // The screen id is sent even without a context; the terminal and order labels are added just
    // when they have a value.
    Json labels = {{"guest_id", sources.screenId().toStdString()}};
    const std::optional<AppContext> &context = sources.context();
    if (!context)
        return labels;
    addLabel(labels, "context_terminalID", context->terminalId());
    if (const std::optional<Order> &order = context->order()) {
        addLabel(labels, "context_orderNum", order->number());
        addLabel(labels, "context_orderId", order->id());
    }
    return labels;
}

} // namespace

ServiceLogSender::Settings ServiceLogSender::settingsFrom(const DeploymentSettings &deployment)
{
    Settings settings;
    settings.url = deployment.value(DeploymentSettings::logEndpoint);
    settings.user = deployment.value(DeploymentSettings::logUser);
    settings.password = deployment.value(DeploymentSettings::logPassword);
    bool isNumber = false;
    const int seconds =
        deployment.value(DeploymentSettings::logPushIntervalSeconds).toInt(&isNumber);
    // Text that is no number, zero or a negative value keeps the default interval: "60" gives 60
    // s, "0" gives 300 s.
    if (isNumber && seconds > 0)
        settings.pushInterval = std::chrono::seconds(seconds);
    return settings;
}

ServiceLogSender::ServiceLogSender(Settings settings, LabelSources labels,
                                   QNetworkAccessManager &network, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_labels(std::move(labels))
    , m_network(network)
    , m_clock(clock)
{
    QStringList missing;
    if (m_settings.url.isEmpty())
        missing.append(QString::fromLatin1(DeploymentSettings::logEndpoint.ini));
    if (m_settings.user.isEmpty())
        missing.append(QString::fromLatin1(DeploymentSettings::logUser.ini));
    if (m_settings.password.isEmpty())
        missing.append(QString::fromLatin1(DeploymentSettings::logPassword.ini));
    m_pushUrl = QUrl(m_settings.url);
    // The credentials go into the header only.
    m_pushUrl.setUserInfo({});
    // Missing settings are reported before a malformed address. Just the last branch leaves
    // m_offReason empty, which is what isEnabled tests; there one trailing slash is cut before the
    // push path is added, so a path of "/base/" becomes "/base/loki/api/v1/push/mobile".
    if (!missing.isEmpty())
        m_offReason = QStringLiteral("не заданы настройки [%1]").arg(missing.join(", "));
    else if (!m_pushUrl.isValid() || m_pushUrl.host().isEmpty() ||
             (m_pushUrl.scheme() != QLatin1String("http") &&
              m_pushUrl.scheme() != QLatin1String("https")))
        // The address itself is not logged: it may carry credentials.
        m_offReason = QStringLiteral("настройка [%1] не является адресом http(s)")
                          .arg(QString::fromLatin1(DeploymentSettings::logEndpoint.ini));
    else
        m_pushUrl.setPath(m_pushUrl.path().chopped(m_pushUrl.path().endsWith('/') ? 1 : 0) +
                          kPushPath);

    // Single shot, because the outcome handlers re-arm it: the interval runs from the end of one
    // push to the start of the next.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { launch(sendLogs()); });
}

ServiceLogSender::~ServiceLogSender()
{
    // Must be set before the abort. The QPointer in sendLogs still sees this object here, since
    // ~QObject runs later, so this flag is what makes the resumed coroutine leave without touching
    // the buffer.
    m_stopping = true;
    if (m_push)
        m_push->abort();
}

void ServiceLogSender::init()
{
    // Calling init again restarts the full interval while shipping is on, but does not repeat the
    // reason while it is off.
    if (isEnabled()) {
        updateTimer();
        return;
    }
    if (!m_offReported)
        logI(QStringLiteral("Отправка логов в loki выключена: ") + m_offReason);
    m_offReported = true;
}

void ServiceLogSender::addLog(const LogEvent &event)
{
    // Nothing is kept that would never leave.
    if (!isEnabled())
        return;
    // Trimming comes before the append, so the buffer peaks at 1001 entries: with 1001 held, one
    // goes and the new one takes its place. Events dropped here are not counted in the drop
    // notice.
    while (m_buffer.size() > size_t(kMaxEvents)) {
        m_bufferBytes -= m_buffer.front().event.heldBytes();
        m_buffer.pop_front();
    }
    // Ids rise with each append, so the buffer stays sorted by id; onSuccessLogSend relies on
    // that.
    m_buffer.push_back({m_nextId++, event});
    m_bufferBytes += event.heldBytes();
    if (heldBytes() > kMaxBytes)
        dropOldestBeyondBytes();
}

void ServiceLogSender::dropOldestBeyondBytes()
{
    // A tenth below the limit, so that a run of long lines does not drop on every event.
    const qint64 keep = kMaxBytes - kMaxBytes / 10;
    std::chrono::system_clock::time_point newestDropped = m_buffer.front().event.time;
    // Keeps at least the newest event, even one that exceeds the limit alone. Otherwise the oldest
    // go until at most 1887437 of the 2097152 bytes are held, the previous notice counted in.
    while (m_buffer.size() > 1 && heldBytes() > keep) {
        const qint64 bytes = m_buffer.front().event.heldBytes();
        newestDropped = m_buffer.front().event.time;
        m_bufferBytes -= bytes;
        // These totals are never reset, so each notice covers everything the byte limit has
        // dropped in this object's lifetime, and replacing an older notice loses no count.
        m_droppedBytes += bytes;
        ++m_droppedEvents;
        m_buffer.pop_front();
    }
    // A new id each time: a push under way that carried the older count does not take this one.
    const LogEvent notice{
        LogLevel::Warning,
        QStringLiteral("[ServiceLogSender.addLog] Старые события лога удалены сверх лимита памяти "
                       "событий[%1] байт[%2] лимитБайт[%3]")
            .arg(m_droppedEvents)
            .arg(m_droppedBytes)
            .arg(kMaxBytes),
        std::nullopt, newestDropped};
    m_dropNotice = Entry{m_nextId++, notice};
}

void ServiceLogSender::updateTimer()
{
    // The push at the stop is the last one.
    if (m_stopping)
        return;
    m_timer.start(m_settings.pushInterval);
}

QList<LogEvent> ServiceLogSender::bufferedEvents() const
{
    QList<LogEvent> events;
    events.reserve(qsizetype(m_buffer.size()));
    for (const Entry &entry : m_buffer)
        events.append(entry.event);
    return events;
}

std::optional<LogEvent> ServiceLogSender::dropNotice() const
{
    return m_dropNotice ? std::optional(m_dropNotice->event) : std::nullopt;
}

qint64 ServiceLogSender::heldBytes() const
{
    // m_bufferBytes covers the entries of m_buffer and not the notice. Code that adds or removes
    // an entry must adjust it, or the byte limit drifts.
    return m_bufferBytes + (m_dropNotice ? m_dropNotice->event.heldBytes() : 0);
}

std::deque<ServiceLogSender::Entry> ServiceLogSender::batch() const
{
    std::deque<Entry> entries = m_buffer;
    if (m_dropNotice)
        entries.push_front(*m_dropNotice);
    return entries;
}

QCoro::Task<> ServiceLogSender::sendLogs()
{
    if (!isEnabled())
        co_return;
    // The sender may be destroyed while the push is awaited; after that no member may be read
    // before this pointer is checked.
    QPointer<ServiceLogSender> self(this);
    _removeOldLogs();
    // A copy, because addLog can append to and trim m_buffer while the push is awaited. Its ids
    // later tell which entries were delivered.
    const std::deque<Entry> pushed = batch();

    std::optional<QString> failure;
    try {
        QPointer<QNetworkReply> reply(m_network.post(pushRequest(), pushBody(pushed)));
        // Lets the destructor and pushBeforeStop abort this push.
        m_push = reply;
        co_await reply.data();
        if (reply)
            reply->deleteLater();
        // Leaves the buffer as it is: on a stop, pushBeforeStop sends the same entries itself.
        if (!self || self->m_stopping || !reply)
            co_return;
        // The reply is still readable, as deleteLater frees it only once control is back in the
        // event loop.
        failure = failureOf(*reply, m_settings.requestTimeout);
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (failure)
        onErrorLogSend(*failure);
    else
        onSuccessLogSend(pushed);
}

void ServiceLogSender::pushBeforeStop()
{
    if (!isEnabled())
        return;
    m_timer.stop();
    // The push in flight ends without handling, and its events are still buffered.
    m_stopping = true;
    if (m_push)
        m_push->abort();
    _removeOldLogs();
    const std::deque<Entry> pushed = batch();
    if (pushed.empty())
        return;
    std::optional<QString> failure;
    try {
        std::unique_ptr<QNetworkReply> reply(m_network.post(pushRequest(), pushBody(pushed)));
        // A local event loop makes this call block until the reply finishes or the bound runs out,
        // whichever comes first, while network events are still processed.
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(m_settings.stopPushBound);
        // A reply that has already finished would not signal again, and the loop would sit out the
        // whole bound.
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Ends an unanswered push as cancelled, which failureOf words as no answer within the
        // bound.
        if (!reply->isFinished())
            reply->abort();
        failure = failureOf(*reply, m_settings.stopPushBound);
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (failure)
        onErrorLogSend(*failure);
    else
        onSuccessLogSend(pushed);
}

std::optional<QString> ServiceLogSender::failureOf(QNetworkReply &reply,
                                                   std::chrono::milliseconds waited)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The HTTP status is looked at before the network error, because Qt also sets an error for a
    // 4xx or 5xx answer and the body would be lost. 204 is a success; 400 yields a text with the
    // code and the body, which onErrorLogSend searches.
    if (status.isValid()) {
        const QString code = QString::number(status.toInt());
        if (code.startsWith(QLatin1Char('2')))
            return std::nullopt;
        return QStringLiteral("Ошибка отправки логов код(%1) [%2]")
            .arg(code, QString::fromUtf8(reply.readAll()));
    }
    // Nothing but the wait running out cancels a push.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("Нет ответа за %1 мс").arg(waited.count());
    return reply.errorString();
}

QNetworkRequest ServiceLogSender::pushRequest() const
{
    QNetworkRequest request(m_pushUrl);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Scope-OrgID", "guest-screen");
    request.setRawHeader(
        "Authorization",
        "Basic " + (m_settings.user + QLatin1Char(':') + m_settings.password).toUtf8().toBase64());
    // Qt aborts the transfer when no data moves for this long, 30000 ms by default, so a silent
    // server cannot keep sendLogs waiting forever.
    request.setTransferTimeout(int(m_settings.requestTimeout.count()));
    return request;
}

QByteArray ServiceLogSender::pushBody(const std::deque<Entry> &batch) const
{
    // Starts as an explicit array, so each pair of strings is appended as an inner array and an
    // empty batch gives [] instead of null.
    Json values = Json::array();
    for (const Entry &entry : batch) {
        // Loki takes nanoseconds written as a string: 1700000000000000 microseconds become
        // "1700000000000000000".
        const auto nanoseconds = sinceEpoch(entry.event).count() * 1000;
        values.push_back({std::to_string(nanoseconds), entry.event.message.toStdString()});
    }
    const Json stream = {{"stream", streamLabels(m_labels)}, {"values", std::move(values)}};
    const Json body = {{"streams", Json::array({stream})}};
    return QByteArray::fromStdString(body.dump());
}

void ServiceLogSender::_removeOldLogs()
{
    const qsizetype removed = removeCreatedBefore(sinceEpoch(m_clock.now()) - kMaxAge);
    if (removed > 0)
        logI(QStringLiteral("Удалено старых логов: ") + QString::number(removed));
}

void ServiceLogSender::onSuccessLogSend(const std::deque<Entry> &batch)
{
    // Events that arrived during the push came after the batch; those of the batch that were
    // pushed out meanwhile are gone already.
    if (!batch.empty()) {
        // Comparing ids instead of counting entries stays right when the buffer changed during the
        // push: if the batch ended at id 40, an event with id 41 stops the loop and waits for the
        // next push.
        const quint64 last = batch.back().id;
        while (!m_buffer.empty() && m_buffer.front().id <= last) {
            m_bufferBytes -= m_buffer.front().event.heldBytes();
            m_buffer.pop_front();
        }
        // The notice goes first in a push; a newer one made meanwhile stays.
        if (m_dropNotice && batch.front().id == m_dropNotice->id)
            m_dropNotice.reset();
    }
    updateTimer();
}

void ServiceLogSender::onErrorLogSend(const QString &error)
{
    logE(QStringLiteral("Ошибка при отправке логов в loki [") + error + QLatin1Char(']'));
    // Both fragments are sought in the one text failureOf built, the code from the status and the
    // phrase from the answer's body. Events older than the store accepts would be refused again on
    // the next push, so they are removed before the timer is re-armed.
    if (error.contains(QLatin1String("400")) && error.contains(QLatin1String("too far behind"))) {
        logI(QStringLiteral("Удаляем старые логи из-за ошибки таймстемпов"));
        _removeLogsOlderThanAcceptableTime(error);
    }
    updateTimer();
}

void ServiceLogSender::_removeLogsOlderThanAcceptableTime(const QString &text)
{
    static const QRegularExpression acceptable(
        QStringLiteral("oldest acceptable timestamp is: ([0-9TZ:-]+)"));
    const QRegularExpressionMatch match = acceptable.match(text);
    // Without a time in the answer nothing is removed, and the whole buffer goes into the next
    // push.
    if (!match.hasMatch())
        return;
    const QString timeText = match.captured(1);
    const QDateTime limit = QDateTime::fromString(timeText, Qt::ISODate);
    if (!limit.isValid()) {
        logE(QStringLiteral("Ошибка парсинга времени из ошибки Loki: ") +
             QStringLiteral("Invalid date format [%1]").arg(timeText));
        return;
    }
    const qsizetype removed = removeCreatedBefore(sinceEpoch(limit));
    logI(
        QStringLiteral("Удалено %1 логов старше %2").arg(removed).arg(limit.toString(Qt::ISODate)));
}

qsizetype ServiceLogSender::removeCreatedBefore(microseconds limit)
{
    const auto before = m_buffer.size();
    // Checks every entry instead of stopping at the first recent one, so it does not depend on the
    // events being in time order. An event exactly at the limit stays. erase_if asks once per
    // entry, which keeps the byte count right.
    std::erase_if(m_buffer, [this, limit](const Entry &entry) {
        if (sinceEpoch(entry.event) >= limit)
            return false;
        m_bufferBytes -= entry.event.heldBytes();
        return true;
    });
    // The log store refuses the notice as well once it is that old.
    if (m_dropNotice && sinceEpoch(m_dropNotice->event) < limit)
        m_dropNotice.reset();
    // Counts buffer entries only, not a removed notice.
    return qsizetype(before - m_buffer.size());
}
