/*
 * Accepts pushed log entries over HTTP and turns them into readable lines in a text file. push()
 * checks the credentials, the org id and the content type in that order, then has entries()
 * convert the whole body before the file is opened. The helpers report bad input by throwing, and
 * push() turns such an exception into a 400, so one bad entry keeps the whole push out of the file
 * and out of the line count.
 */
#include "sim_log_receiver.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QStringList>

namespace {

using Json = nlohmann::ordered_json;
using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse refuse(Status status, const char *why)
{
    return QHttpServerResponse(QByteArray(why), status);
}

// A label value that is not a text makes get() throw, which refuses the whole push.
QString labelsText(const Json &labels)
{
    QStringList pairs;
    for (const auto &[name, value] : labels.items())
        pairs.append(QString::fromStdString(name) + QLatin1Char('=') +
                     QString::fromStdString(value.get<std::string>()));
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// QDateTime stops at milliseconds, so the microseconds are added as three more digits:
// "1700000000123456789" has milliseconds ending in 123 and a remainder of 456, giving ".123456".
// The padding writes a remainder of 7 as "007". stoll() throws on a text that does not start with
// a number.
QString localTime(const std::string &nanoseconds)
{
    const qint64 micros = std::stoll(nanoseconds) / 1000;
    return QDateTime::fromMSecsSinceEpoch(micros / 1000).toString("yyyy-MM-dd HH:mm:ss.zzz") +
           QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
}

// The stream's entries as text lines; throws on anything the store would reject.
QStringList entries(const Json &body)
{
    QStringList lines;
    for (const Json &stream : body.at("streams")) {
        const Json &labels = stream.at("stream");
        if (!labels.is_object() || labels.empty())
            throw std::invalid_argument("labels missing");
        const QString labelText = labelsText(labels);
        for (const Json &entry : stream.at("values")) {
            if (!entry.is_array() || entry.size() != 2)
                throw std::invalid_argument("entry is not [ns, line]");
            lines.append(localTime(entry.at(0).get<std::string>()) + QLatin1Char(' ') + labelText +
                         QLatin1Char(' ') + QString::fromStdString(entry.at(1).get<std::string>()));
        }
    }
    return lines;
}

} // namespace

SimLogReceiver::SimLogReceiver(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{
    m_server.route(QString::fromLatin1(kPushPath), QHttpServerRequest::Method::Post,
                   [this](const QHttpServerRequest &request) { return push(request); });
}

quint16 SimLogReceiver::listen(const QHostAddress &address, quint16 port)
{
    // The bound port is returned because it differs from `port` when that is 0.
    const int listening = m_server.listen(address, port);
    return listening > 0 ? quint16(listening) : quint16(0);
}

QHttpServerResponse SimLogReceiver::push(const QHttpServerRequest &request)
{
    // Basic auth sends the Base64 of "user:password": user "a" with password "b" gives "Basic
    // YTpi".
    const QByteArray expected =
        "Basic " + (m_setup.user + QLatin1Char(':') + m_setup.password).toUtf8().toBase64();
    if (request.value("Authorization") != expected) {
        m_setup.log(QStringLiteral("log push refused: wrong credentials"));
        return refuse(Status::Unauthorized, "unauthorized");
    }
    if (request.value("X-Scope-OrgID").isEmpty())
        return refuse(Status::Unauthorized, "no org id");
    // The comparison is exact, so a value with a charset parameter gets 415 as well.
    if (request.value("Content-Type") != "application/json")
        return refuse(Status::UnsupportedMediaType, "unsupported Content-Type");
    QStringList lines;
    try {
        lines = entries(Json::parse(request.body().toStdString()));
    } catch (const std::exception &e) {
        m_setup.log(QStringLiteral("log push refused: %1").arg(QString::fromUtf8(e.what())));
        return refuse(Status::BadRequest, "error parsing push request");
    }
    // Opened anew for each push, so a file removed in between is created again.
    QFile file(m_setup.outputFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_setup.log(QStringLiteral("cannot write %1").arg(m_setup.outputFile));
        return refuse(Status::InternalServerError, "cannot store");
    }
    for (const QString &line : std::as_const(lines))
        file.write(line.toUtf8() + '\n');
    m_receivedLines += int(lines.size());
    m_setup.log(QStringLiteral("log push: %1 lines").arg(lines.size()));
    return QHttpServerResponse(Status::NoContent);
}
