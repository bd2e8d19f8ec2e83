/*
 * Starts an HTTP server on the loopback address and builds the URLs and JSON answers used with it.
 */
#include "loopback_http_server.h"

#include <stdexcept>

#include <QHostAddress>

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system choose a free one, so several servers can run side by side.
    const int port = m_server.listen(QHostAddress::LocalHost, 0);
    if (port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = quint16(port);
}

QString LoopbackHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QHttpServerResponse jsonResponse(const QByteArray &body, int status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), body,
                               QHttpServerResponse::StatusCode(status));
}
