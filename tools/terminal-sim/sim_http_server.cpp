/*
 * Answers each request in two stages: route() matches an endpoint and works out a finished Answer,
 * then handleRequest() lets the fault set for that endpoint hold, slow down or replace it. The
 * order matters, because a request that ends in a fault has already had its effect: a task is
 * created or a screen connected even if the client sees a 500. The token endpoint is open to
 * callers without an access token, the API endpoints check the Authorization header first. Tokens,
 * faults, tasks and the screen link are references to objects owned elsewhere, while the setup is
 * the server's own.
 */
#include "sim_http_server.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include "app/models/connect/connect_response.h"
#include "app/models/tasks/task_data.h"
#include "sim_faults.h"
#include "sim_screen_link.h"
#include "sim_task_board.h"
#include "sim_tokens.h"
#include "support/json/json_parser.h"

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

constexpr int kNoEndpoint = -1;
// Held time-out requests beyond this are answered at once, so a forgotten switch cannot
// pile up sockets without bound.
constexpr size_t kMaxHeld = 64;

// dump() throws on text that is not valid UTF-8, so strings put into an answer must be UTF-8,
// which toStdString() gives.
QByteArray jsonBody(const nlohmann::ordered_json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray errorBody(const QString &message)
{
    return jsonBody({{"message", message.toStdString()}});
}

// A "+" has to become "%20" before decoding, since afterwards it could not be told from an escaped
// plus: "a+b%2Bc" gives "a b+c". When a name occurs twice the later value wins, as insert()
// overwrites.
QHash<QString, QString> formFields(const QByteArray &body)
{
    // Form encoding writes a blank as "+", which QUrlQuery leaves alone.
    QByteArray text = body;
    text.replace('+', "%20");
    QHash<QString, QString> fields;
    const QUrlQuery query(QString::fromUtf8(text));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        fields.insert(key, value);
    return fields;
}

} // namespace

// Parts holds references, so the four objects behind them must outlive the server. The log
// function is called without a check and has to be set.
SimHttpServer::SimHttpServer(Setup setup, Parts parts, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_setup(std::move(setup))
    , m_parts(std::move(parts))
{}

SimHttpServer::~SimHttpServer() = default;

// Claims every request by returning true, including unknown paths, whose 404 comes from route().
// The log line carries the status route() chose, so a faulted request shows both the real outcome
// and what became of it, as in "-> 200 replaced by 500 (fault)".
bool SimHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Empty parts are dropped, so a doubled or trailing slash does not shift the indexes that
    // route() and the handlers use.
    const QStringList path = request.url().path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int endpoint = kNoEndpoint;
    Answer answer = route(request, path, endpoint);
    const QString line = QStringLiteral("%1 %2 -> %3")
                             .arg(QString::fromLatin1(QMetaEnum::fromType<Method>().valueToKey(
                                      int(request.method()))),
                                  request.url().path())
                             .arg(int(answer.status));
    if (endpoint != kNoEndpoint) {
        const auto mode = m_parts.faults.mode(SimFaults::Endpoint(endpoint));
        // Nothing takes a responder out of m_held, so the limit counts over the server's whole
        // life. Once 64 are held this condition fails, no later branch matches the time-out mode,
        // and the request gets its normal answer.
        if (mode == SimFaults::Mode::timeout && m_held.size() < kMaxHeld) {
            m_parts.log(line + QStringLiteral(" held unanswered (fault)"));
            // The responder is stored but never written to, so the client gets no reply to its
            // request.
            m_held.push_back(
                std::make_unique<QHttpServerResponder>(makeResponder(request, socket)));
            return true;
        }
        if (mode == SimFaults::Mode::trickle) {
            m_parts.log(line + QStringLiteral(" trickled (fault)"));
            trickle(socket, answer);
            return true;
        }
        if (mode == SimFaults::Mode::error401) {
            // The body is the one token() gives for a refused grant, whichever endpoint the fault
            // is set for.
            answer = {Status::Unauthorized, jsonBody({{"error", "invalid_grant"}})};
            m_parts.log(line + QStringLiteral(" replaced by 401 (fault)"));
        } else if (mode == SimFaults::Mode::error500) {
            answer = {Status::InternalServerError, errorBody(QStringLiteral("simulated failure"))};
            m_parts.log(line + QStringLiteral(" replaced by 500 (fault)"));
        } else if (mode == SimFaults::Mode::error503) {
            answer = {Status::ServiceUnavailable, errorBody(QStringLiteral("simulated overload"))};
            m_parts.log(line + QStringLiteral(" replaced by 503 (fault)"));
        } else {
            m_parts.log(line);
        }
    } else {
        m_parts.log(line);
    }
    makeResponder(request, socket).write(answer.body, "application/json", answer.status);
    return true;
}

// Content-Length announces the whole body at the start, so the client keeps reading until the last
// byte. The first body byte follows one interval after the headers: 200 bytes at 50 ms take 10
// seconds.
void SimHttpServer::trickle(QTcpSocket *socket, Answer answer)
{
    // Written by hand: the responder only sends a body whole.
    socket->write("HTTP/1.1 " + QByteArray::number(int(answer.status)) +
                  " Trickle\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(answer.body.size()) + "\r\n\r\n");
    // Owned by the socket: a client that gives up ends the trickle.
    auto *timer = new QTimer(socket);
    // Read once per answer, so a changed interval applies from the next trickle on.
    timer->setInterval(m_parts.faults.trickleIntervalMs());
    // The qualifier is needed because the member function connect() hides QObject::connect. The
    // lambda keeps its own copy of the body and the count of bytes sent, as `answer` is gone when
    // the timer first fires.
    QObject::connect(timer, &QTimer::timeout, socket,
                     [socket, timer, body = answer.body, sent = qsizetype(0)]() mutable {
                         socket->write(body.mid(sent, 1));
                         if (++sent >= body.size())
                             timer->stop();
                     });
    timer->start();
}

void SimHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(Status::NotFound);
}

// Sets `endpoint` as soon as method and path match, before the realm or the access token is
// checked, so a fault also covers requests that would be refused. It stays kNoEndpoint for unknown
// paths, which faults therefore cannot touch.
SimHttpServer::Answer SimHttpServer::route(const QHttpServerRequest &request,
                                           const QStringList &path, int &endpoint)
{
    using E = SimFaults::Endpoint;
    const Method method = request.method();
    if (method == Method::Post && path.size() == 5 && path[0] == QLatin1String("realms") &&
        path[2] == QLatin1String("protocol") && path[4] == QLatin1String("token")) {
        endpoint = int(E::auth);
        return token(request, path);
    }
    // Every other endpoint wants a live access token; a dead one gets 401 so the screen
    // refreshes.
    const bool api =
        path.size() >= 3 && path[0] == QLatin1String("api") && path[1] == QLatin1String("v1");
    if (!api)
        return {Status::NotFound, errorBody(QStringLiteral("no such endpoint"))};
    // The seven parts are "api", "v1", "terminals", the terminal id, "components", the component
    // name and the action, so the handlers find the id at path[3] and the component at path[5].
    // The exact size in each test is what makes these indexes valid.
    if (method == Method::Get && path.size() == 4 && path[2] == QLatin1String("payload"))
        endpoint = int(E::payload);
    else if (method == Method::Put && path.size() == 7 && path[2] == QLatin1String("terminals") &&
             path[4] == QLatin1String("components") && path[6] == QLatin1String("connect"))
        endpoint = int(E::connect);
    else if (method == Method::Post && path.size() == 7 && path[2] == QLatin1String("terminals") &&
             path[4] == QLatin1String("components") && path[6] == QLatin1String("tasks"))
        endpoint = int(E::tasks);
    else if (method == Method::Get && path.size() == 4 && path[2] == QLatin1String("tasks"))
        endpoint = int(E::task);
    else
        return {Status::NotFound, errorBody(QStringLiteral("no such endpoint"))};
    if (!m_parts.tokens.authorizes(QString::fromLatin1(request.value("Authorization"))))
        return {Status::Unauthorized, errorBody(QStringLiteral("token missing or expired"))};
    switch (E(endpoint)) {
    case E::payload:
        return payload(path);
    case E::connect:
        return connect(path);
    case E::tasks:
        return createTask(request, path);
    case E::task:
        return task(path);
    // Already answered by token() above, before the access token check.
    case E::auth:
        break;
    }
    return {Status::NotFound, {}};
}

SimHttpServer::Answer SimHttpServer::token(const QHttpServerRequest &request,
                                           const QStringList &path)
{
    // Only the realm is compared; the part between "protocol" and "token" may be anything.
    if (path[1] != m_setup.realm)
        return {Status::NotFound, errorBody(QStringLiteral("Realm does not exist"))};
    const auto auth = m_parts.tokens.grant(formFields(request.body()));
    if (!auth)
        return {Status::Unauthorized, jsonBody({{"error", "invalid_grant"}})};
    return {Status::Ok, jsonBody(auth->toJson())};
}

SimHttpServer::Answer SimHttpServer::payload(const QStringList &path)
{
    if (path[3] != m_setup.pairingCode)
        return {Status::NotFound, errorBody(QStringLiteral("unknown pairing code"))};
    return {Status::Ok, jsonBody(m_setup.payload.toJson())};
}

SimHttpServer::Answer SimHttpServer::connect(const QStringList &path)
{
    const QString screenTerminalId = path[3];
    if (QUuid::fromString(screenTerminalId).isNull())
        return {Status::BadRequest, errorBody(QStringLiteral("terminal id is not a UUID"))};
    try {
        // Comes before the answer is built, so a screen gets the broker settings only once its
        // link is set up; if this throws, it gets a 503 without them.
        m_parts.link.connectScreen(screenTerminalId);
    } catch (const std::exception &e) {
        m_parts.log(QStringLiteral("connect: queue not declared: %1").arg(e.what()));
        return {Status::ServiceUnavailable, errorBody(QStringLiteral("broker unavailable"))};
    }
    m_parts.log(QStringLiteral("connect: screen %1 (component %2), queue %3")
                    .arg(screenTerminalId, path[5], m_parts.link.queue()));
    // Takes the terminal configuration held at this moment, so a setTerminalConfig() call reaches
    // the screens that connect afterwards. The first argument is a fresh UUID on every connect.
    const ConnectResponse answer(QUuid::createUuid().toString(QUuid::WithoutBraces), 1,
                                 m_setup.rabbitMqConfig, TerminalConfig(m_setup.terminalConfig),
                                 nlohmann::ordered_json::array(), nlohmann::ordered_json::array());
    return {Status::Ok, jsonBody(answer.toJson())};
}

SimHttpServer::Answer SimHttpServer::createTask(const QHttpServerRequest &request,
                                                const QStringList &path)
{
    nlohmann::ordered_json body;
    // Creating the task lies inside the try as well, so malformed JSON, a "method" that is not a
    // text and an exception from the task board all come back as 400 with the exception's text.
    try {
        const QByteArray text = request.body();
        body = JsonParser::parse(std::string_view(text.constData(), size_t(text.size())));
        // A body that is not an object counts as having no method, passes both checks below and is
        // left for create() to judge.
        const std::string method = body.is_object() ? body.value("method", "") : "";
        // Subscribes go to the POS plugin's component, pings to the screen's own one.
        const Connection &plugin = m_setup.payload.payload().connection();
        if (method == TaskData::kMethodSubscribe.toStdString() &&
            (path[3] != plugin.terminalId() || path[5] != plugin.componentName()))
            return {Status::NotFound, errorBody(QStringLiteral("unknown terminal component"))};
        if (method == TaskData::kMethodPing.toStdString() &&
            path[3] != m_parts.link.screenTerminalId())
            return {Status::NotFound, errorBody(QStringLiteral("screen is not connected"))};
        return {Status::Ok, jsonBody(m_parts.tasks.create(path[3], path[5], body).toJson())};
    } catch (const std::exception &e) {
        return {Status::BadRequest, errorBody(QString::fromUtf8(e.what()))};
    }
}

SimHttpServer::Answer SimHttpServer::task(const QStringList &path)
{
    const auto found = m_parts.tasks.find(path[3]);
    if (!found)
        return {Status::NotFound, errorBody(QStringLiteral("unknown task"))};
    return {Status::Ok, jsonBody(found->toJson())};
}
