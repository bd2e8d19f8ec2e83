/*
 * Answers image lookups with links back to itself and serves one generated picture behind all of
 * them. The constructor draws the PNG once and registers both routes; listen() then binds the port
 * that baseUrl() puts into each link. A client first asks for node ids with the token, then
 * fetches the returned URLs, which need no token.
 */
#include "sim_figma_server.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>

namespace {

QHttpServerResponse json(const nlohmann::ordered_json &body, QHttpServerResponse::StatusCode status)
{
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

// The guest screen as a designer would draw it: a client panel on the left, the order on the
// right, over a 40 px grid, so a shift against the running screen shows.
QByteArray mockFrame()
{
    // Later shapes paint over earlier ones, so the grid stays visible only outside the panels.
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xec));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd0, 0xd8, 0xe8), 1));
    for (int x = 0; x < image.width(); x += 40)
        painter.drawLine(x, 0, x, image.height());
    for (int y = 0; y < image.height(); y += 40)
        painter.drawLine(0, y, image.width(), y);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x4a, 0x7a));
    painter.drawRoundedRect(QRect(40, 40, 600, 1000), 32, 32);
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawEllipse(QPoint(340, 240), 110, 110);
    painter.drawRoundedRect(QRect(680, 40, 1200, 1000), 32, 32);
    painter.setBrush(QColor(0xe6, 0xe2, 0xda));
    // Rows start at 200, 310 and so on to 750; the last ends at 838, clear of the bar at 900.
    for (int row = 0; row < 6; ++row)
        painter.drawRoundedRect(QRect(720, 200 + row * 110, 1120, 88), 16, 16);
    painter.setBrush(QColor(0xd9, 0x4f, 0x2b));
    painter.drawRoundedRect(QRect(720, 900, 1120, 100), 20, 20);

    // Every 200 px a stronger line: the simulator has no fonts to label them with.
    painter.setPen(QPen(QColor(0x60, 0x70, 0x90), 2));
    // The marks are 24 px long and the panels begin at 40, so they stay uncovered in the margin.
    for (int y = 200; y < image.height(); y += 200)
        painter.drawLine(0, y, 24, y);
    for (int x = 200; x < image.width(); x += 200)
        painter.drawLine(x, 0, x, 24);
    // The painter remains in scope until the return, so it is ended by hand before the image is
    // read.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

SimFigmaServer::SimFigmaServer(QString token)
    : m_token(std::move(token))
    , m_framePng(mockFrame())
{
    // The handlers capture this, so the object must not move or die while the server can still
    // call them.
    m_server.route(QStringLiteral("/v1/images/<arg>"), [this](const QString &fileKey,
                                                              const QHttpServerRequest &request) {
        // A missing header reads as empty and would equal an empty token, hence the separate
        // check.
        if (m_token.isEmpty() || request.value("X-Figma-Token") != m_token.toUtf8())
            return json({{"status", 403}, {"err", "Invalid token"}},
                        QHttpServerResponse::StatusCode::Forbidden);
        // Full decoding also turns "%2C" into a comma, so an encoded list splits like a plain one.
        const QString ids =
            QUrlQuery(request.url()).queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded);
        if (ids.isEmpty())
            return json({{"status", 400}, {"err", "Missing ids"}},
                        QHttpServerResponse::StatusCode::BadRequest);
        nlohmann::ordered_json images = nlohmann::ordered_json::object();
        for (const QString &id : ids.split(QLatin1Char(','))) {
            // Both values go into a single arg() call: chained calls would take the "%2" of an
            // encoded "%2F" in the file key for a place marker. An id "1:2" becomes "1%3A2.png".
            const QString path = QStringLiteral("/renders/%1/%2.png")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(fileKey)),
                                          QString::fromLatin1(QUrl::toPercentEncoding(id)));
            // A repeated id overwrites its own entry, so the answer holds it once.
            images[id.toStdString()] = (baseUrl() + path).toStdString();
        }
        return json({{"err", nullptr}, {"images", images}}, QHttpServerResponse::StatusCode::Ok);
    });
    // Key and node id are ignored; each fetch is counted for imageRequests().
    m_server.route(QStringLiteral("/renders/<arg>/<arg>"),
                   [this](const QString &, const QString &) {
                       ++m_imageRequests;
                       return QHttpServerResponse("image/png", m_framePng);
                   });
}

bool SimFigmaServer::listen(quint16 port)
{
    const int bound = m_server.listen(QHostAddress::LocalHost, port);
    if (bound <= 0)
        return false;
    // Stored only on success; until then baseUrl() names port 0.
    m_port = quint16(bound);
    return true;
}

QString SimFigmaServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
