/*
 * Takes pushes on one POST route, checks their shape and files them by what became of them. A
 * well-formed push goes into m_pushes at once; then it is either parked in m_held with its
 * responder or answered, and answer() copies it to m_accepted when the status is 2xx. A malformed
 * one gets 400 straight away, even while holding, and is not recorded. The port number survives
 * goDown(), so comeBack() listens where clients still look.
 */
#include "loki_receiver.h"

#include <stdexcept>

#include <QHostAddress>

namespace {

using Json = nlohmann::ordered_json;

// Takes non-empty strings of ASCII digits: "1700" passes, while "-1", "1.5" and the bare number
// 1700 don't.
bool isDecimal(const Json &value)
{
    if (!value.is_string() || value.get<std::string>().empty())
        return false;
    for (char c : value.get<std::string>()) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// What the store says about a push body, empty when it takes it.
QByteArray rejection(const QHttpServerRequest &request, const Json &body)
{
    if (request.value("Content-Type") != "application/json")
        return "unsupported Content-Type";
    // Unparsable input arrives as a discarded value, since the route parses without exceptions;
    // testing the type first keeps the lookups from running on a non-object.
    if (body.is_discarded() || !body.is_object() || !body.contains("streams") ||
        !body["streams"].is_array())
        return "error parsing push request: streams missing";
    for (const Json &stream : body["streams"]) {
        if (!stream.is_object() || !stream.contains("stream") || !stream["stream"].is_object() ||
            stream["stream"].empty() || !stream.contains("values") || !stream["values"].is_array())
            return "error parsing push request: stream malformed";
        for (const auto &[name, value] : stream["stream"].items()) {
            if (!value.is_string())
                return "error parsing labels: label values must be strings";
        }
        for (const Json &entry : stream["values"]) {
            if (!entry.is_array() || entry.size() != 2 || !isDecimal(entry[0]) ||
                !entry[1].is_string())
                return "error parsing push request: entry must be [\"<ns>\", \"<line>\"]";
        }
    }
    return {};
}

} // namespace

QList<QPair<QString, QString>> LokiReceiver::Push::values() const
{
    // Reads the first stream only and relies on rejection() having checked each entry to be a pair
    // of strings.
    QList<QPair<QString, QString>> result;
    for (const nlohmann::ordered_json &entry : json["streams"][0]["values"])
        result.append({QString::fromStdString(entry[0].get<std::string>()),
                       QString::fromStdString(entry[1].get<std::string>())});
    return result;
}

QStringList LokiReceiver::Push::messages() const
{
    QStringList result;
    for (const auto &[time, message] : values())
        result.append(message);
    return result;
}

QList<QPair<QByteArray, QByteArray>>
LokiReceiver::Push::headersNamed(const QList<QByteArray> &names) const
{
    QList<QPair<QByteArray, QByteArray>> result;
    // Headers are walked in the outer loop, so the result keeps arrival order; each name is
    // returned as the caller spelled it.
    for (const auto &[name, value] : headers) {
        for (const QByteArray &wanted : names) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                result.append({wanted, value});
        }
    }
    return result;
}

LokiReceiver::LokiReceiver()
{
    listen();
}

LokiReceiver::~LokiReceiver() = default;

QString LokiReceiver::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LokiReceiver::listen()
{
    m_server = std::make_unique<QHttpServer>();
    m_server->route(QString::fromLatin1(kPushPath), QHttpServerRequest::Method::Post,
                    [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                        Push push{request.headers(), request.body(),
                                  Json::parse(request.body().toStdString(), nullptr, false)};
                        const QByteArray wrong = rejection(request, push.json);
                        if (!wrong.isEmpty()) {
                            responder.write(wrong, "text/plain",
                                            QHttpServerResponder::StatusCode::BadRequest);
                            return;
                        }
                        m_pushes.append(push);
                        if (m_hold) {
                            // The responder is moved to the heap to outlive this handler; the
                            // client waits until release() writes to it.
                            m_held.emplace_back(
                                std::make_unique<QHttpServerResponder>(std::move(responder)), push);
                            return;
                        }
                        answer(responder, push);
                    });
    // The first call passes 0 and gets a free port; later ones pass the port kept from then, so
    // url() stays valid.
    const quint16 port = m_server->listen(QHostAddress::LocalHost, m_port);
    if (port == 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = port;
}

void LokiReceiver::answer(QHttpServerResponder &responder, const Push &push)
{
    // Integer division: 204 / 100 is 2 and counts as accepted, 429 / 100 is 4 and doesn't. The
    // status is read now, so a held push gets the one set at release.
    if (m_status / 100 == 2)
        m_accepted.append(push);
    const auto status = QHttpServerResponder::StatusCode(m_status);
    if (m_body.isEmpty())
        responder.write(status);
    else
        responder.write(m_body, "text/plain", status);
}

void LokiReceiver::answerWith(int status, QByteArray body)
{
    m_status = status;
    m_body = std::move(body);
}

void LokiReceiver::release()
{
    // Takes the list out first, so the loop runs over a fixed set. m_hold stays as it is, and
    // later pushes are still parked if it is set.
    auto held = std::move(m_held);
    m_held.clear();
    for (auto &[responder, push] : held)
        answer(*responder, push);
}

void LokiReceiver::goDown()
{
    // Also drops the connections a client keeps alive.
    m_held.clear();
    m_server.reset();
}

void LokiReceiver::comeBack()
{
    listen();
}

QList<LokiReceiver::Push> LokiReceiver::acceptedPushes() const
{
    return m_accepted;
}
