/*
 * Answers a connection on the loopback address with complete headers and then with single spaces
 * written by a timer. Every step is started by a signal, so the event loop has to run. The timers
 * belong to the server object and stay in its list until it is destroyed, even after their sockets
 * have gone.
 */
#include "trickling_http_server.h"

#include <stdexcept>

TricklingHttpServer::TricklingHttpServer(std::chrono::milliseconds interval, int bodyBytes)
    : m_interval(interval)
    , m_bodyBytes(bodyBytes)
{
    // Port 0 lets the system pick a free port, which `url` reads back from the server.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot listen on 127.0.0.1");
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString TricklingHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void TricklingHttpServer::serve(QTcpSocket *socket)
{
    // The request itself does not matter: the answer starts with its first bytes.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        socket->readAll();
        // One request may arrive in several pieces, each with its own `readyRead`; the property
        // lets only the first start an answer and a timer.
        if (socket->property("answering").toBool())
            return;
        socket->setProperty("answering", true);
        socket->write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                        "Content-Length: ") +
                      QByteArray::number(m_bodyBytes) + QByteArrayLiteral("\r\n\r\n"));
        auto &trickler = m_tricklers.emplace_back(std::make_unique<QTimer>());
        trickler->setInterval(m_interval);
        // With the socket as context object, its deletion breaks this connection, so a timer that
        // is still running no longer reaches a deleted socket.
        QObject::connect(trickler.get(), &QTimer::timeout, socket, [this, socket] {
            if (socket->state() != QAbstractSocket::ConnectedState ||
                m_bytesTrickled >= m_bodyBytes)
                return;
            socket->write(QByteArrayLiteral(" "));
            ++m_bytesTrickled;
        });
        trickler->start();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
