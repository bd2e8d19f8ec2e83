/*
 * Reports errors to a Sentry-style tracker over HTTP. start derives the endpoint and key from the
 * DSN. A captured event is turned into a complete envelope at once, together with the breadcrumbs
 * gathered so far, and waits in a bounded queue. sendNext posts one envelope at a time, and each
 * finished reply starts the next.
 */
#include "error_reporter.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSysInfo>
#include <QUuid>

#include "support/libs/logger/logger_extension.h"
#include "support/tools/credential_mask.h"
#include "support/utils/type_name.h"

namespace {

using Json = nlohmann::ordered_json;

std::string s(const QString &text)
{
    return text.toStdString();
}

QString isoTime(const QDateTime &time)
{
    // Converting to UTC makes the text end in "Z"; a local time would be written without any
    // offset.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

Json mapToJson(const QMap<QString, QString> &map)
{
    Json object = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        object[s(it.key())] = s(it.value());
    return object;
}

Json stacktrace(const QString &trace)
{
    Json frames = Json::array();
    // Empty lines, such as the one after a final line break, must not become frames.
    const QStringList lines = trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The tracker wants the innermost frame last.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        frames.push_back({{"function", s(it->trimmed())}});
    return {{"frames", frames}};
}

} // namespace

ErrorReporter::ErrorReporter(QNetworkAccessManager &network)
    : m_network(network)
{}

void ErrorReporter::start(const QString &dsn, const QString &release)
{
    m_release = release;
    const QUrl url(dsn);
    // The project is the last path segment and whatever precedes it is kept as a prefix. "/42"
    // gives "/api/42/envelope/", and "/sub/42" gives "/sub/api/42/envelope/". A path ending in a
    // slash has an empty project and counts as not valid.
    const QString project = url.path().section(QLatin1Char('/'), -1);
    if (dsn.isEmpty() || !url.isValid() || url.userName().isEmpty() || project.isEmpty() ||
        url.host().isEmpty()) {
        logI(dsn.isEmpty() ? QStringLiteral("Error reporting is off: no DSN is set")
                           : QStringLiteral("Error reporting is off: the DSN is not valid"));
        return;
    }
    m_publicKey = url.userName();
    QUrl endpoint = url;
    // The key leaves the address here and is sent in the X-Sentry-Auth header instead.
    endpoint.setUserInfo({});
    const QString prefix = url.path().section(QLatin1Char('/'), 0, -2);
    endpoint.setPath(prefix + QStringLiteral("/api/") + project + QStringLiteral("/envelope/"));
    m_endpoint = endpoint;
    // The DSN is written into envelopes without its secret part, if it has one.
    QUrl publicDsn = url;
    publicDsn.setPassword({});
    m_dsn = publicDsn.toString();
    logI(QStringLiteral("Error reporting is on: host[%1]").arg(url.host()));
}

void ErrorReporter::captureException(const std::exception &error, const QString &stackTrace)
{
    ErrorEvent event;
    // typeid on a reference to a polymorphic class gives the dynamic type, so the thrown class is
    // reported rather than std::exception.
    event.exceptionType = typeName(typeid(error));
    event.message = QString::fromUtf8(error.what());
    event.stackTrace = stackTrace;
    captureEvent(std::move(event));
}

void ErrorReporter::captureEvent(ErrorEvent event)
{
    // The signal goes out for each event, even when reporting is off or the queue is full.
    Q_EMIT captured(event.exceptionType, event.message);
    if (!isEnabled())
        return;
    // A full queue drops the new event and keeps the older ones. The envelope being sent has
    // already left m_pending, so it does not count towards the limit.
    if (int(m_pending.size()) >= kMaxPendingEvents) {
        ++m_dropped;
        return;
    }
    // Serializing now rather than at sending fixes the time and the breadcrumbs as they were when
    // the error was captured.
    m_pending.push_back(envelope(event));
    sendNext();
}

void ErrorReporter::addBreadcrumb(Breadcrumb breadcrumb)
{
    m_breadcrumbs.push_back(std::move(breadcrumb));
    // The oldest breadcrumbs go first. Sending an event does not clear them, so later events carry
    // them too.
    while (int(m_breadcrumbs.size()) > kMaxBreadcrumbs)
        m_breadcrumbs.pop_front();
}

void ErrorReporter::addNavigationBreadcrumb(const QString &from, const QString &to)
{
    addBreadcrumb({QDateTime::currentDateTimeUtc(),
                   QStringLiteral("navigation"),
                   {},
                   {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}}});
}

QByteArray ErrorReporter::envelope(const ErrorEvent &event) const
{
    // Id128 gives 32 hex digits without braces or dashes. The same id goes into the payload and
    // the envelope header.
    const QString eventId = QUuid::createUuid().toString(QUuid::Id128);
    const QDateTime now = QDateTime::currentDateTimeUtc();

    Json exception = {{"type", s(event.exceptionType)}, {"value", s(event.message)}};
    exception["mechanism"] = {{"type", s(event.mechanismType)},
                              {"handled", event.handled},
                              {"description", s(event.mechanismDescription)}};
    if (!event.stackTrace.isEmpty())
        exception["stacktrace"] = stacktrace(event.stackTrace);

    Json payload = {{"event_id", s(eventId)},
                    {"timestamp", s(isoTime(now))},
                    {"platform", "native"},
                    {"level", "error"},
                    {"release", s(m_release)},
                    {"server_name", s(QSysInfo::machineHostName())},
                    {"exception", {{"values", Json::array({exception})}}},
                    {"tags", mapToJson(event.tags)}};
    if (!event.transaction.isEmpty())
        payload["transaction"] = s(event.transaction);
    Json breadcrumbs = Json::array();
    for (const Breadcrumb &b : m_breadcrumbs) {
        Json crumb = {{"timestamp", s(isoTime(b.timestamp))}, {"category", s(b.category)}};
        if (!b.message.isEmpty())
            crumb["message"] = s(b.message);
        if (!b.data.isEmpty())
            crumb["data"] = mapToJson(b.data);
        breadcrumbs.push_back(std::move(crumb));
    }
    payload["breadcrumbs"] = {{"values", breadcrumbs}};
    if (event.request) {
        const ErrorEventRequest &r = *event.request;
        Json headers = Json::object();
        // A header name that occurs more than once keeps only its last value, as the names become
        // object keys.
        for (const auto &[name, value] : r.headers)
            headers[s(name)] = s(value);
        Json request = {{"url", s(r.url)}, {"method", s(r.method)}, {"headers", headers}};
        if (r.queryString)
            request["query_string"] = s(*r.queryString);
        if (r.body)
            request["data"] = s(*r.body);
        payload["request"] = std::move(request);
    }
    if (event.response) {
        Json response = {{"type", "response"}, {"status_code", event.response->statusCode}};
        if (event.response->body)
            response["data"] = s(*event.response->body);
        if (event.response->bodySize)
            response["body_size"] = *event.response->bodySize;
        payload["contexts"] = {{"response", std::move(response)}};
    }

    // Whoever filled the event in, no credential leaves in it.
    const std::string body = CredentialMask::mask(payload).dump();
    const Json header = {{"event_id", s(eventId)}, {"sent_at", s(isoTime(now))}, {"dsn", s(m_dsn)}};
    // The length counts the UTF-8 bytes of the body, not its characters, and leaves out the line
    // break after it. It must come from the masked text, because masking can change the size.
    const Json itemHeader = {{"type", "event"}, {"length", body.size()}};
    return QByteArray::fromStdString(header.dump() + "\n" + itemHeader.dump() + "\n" + body + "\n");
}

void ErrorReporter::sendNext()
{
    // Called after each capture and each reply, so it must do nothing while a request is running
    // or the queue is empty.
    if (m_sending || m_pending.empty())
        return;
    m_sending = true;
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-sentry-envelope"));
    request.setRawHeader("X-Sentry-Auth",
                         QStringLiteral("Sentry sentry_version=7, sentry_client=guest-screen/1.0, "
                                        "sentry_key=%1")
                             .arg(m_publicKey)
                             .toUtf8());
    // Without a limit of 30 seconds, a stalled transfer could keep m_sending set and hold up the
    // whole queue.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network.post(request, m_pending.front());
    // The post keeps its own reference to the bytes, so the entry can go now. An envelope whose
    // sending fails is not queued again.
    m_pending.pop_front();
    // With `this` as context, the handler is disconnected if the reporter is destroyed before the
    // reply finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Must be cleared before sendNext, which would otherwise return at once and leave the
        // queue waiting.
        m_sending = false;
        Q_EMIT envelopeSent(reply->error() == QNetworkReply::NoError);
        sendNext();
    });
}
