/*
 * Accepts connections on the loopback address, opens a second socket to the target port for each,
 * and passes bytes both ways while appending them to two logs shared by all connections. Socket
 * signals drive everything, so an event loop has to run. When either side ends, the other is
 * closed too.
 */
#include "recording_relay.h"

#include <QHostAddress>
#include <QTcpSocket>

RecordingRelay::RecordingRelay(quint16 targetPort)
    : m_targetPort(targetPort)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingRelay::relay);
    m_server.listen(QHostAddress::LocalHost);
}

void RecordingRelay::relay()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        ++m_connections;
        // A child of the client: the `deleteLater` on the client's disconnection takes this socket
        // with it.
        auto *target = new QTcpSocket(client);
        // What the client sends before the target answers waits in the socket's buffer.
        connect(client, &QTcpSocket::readyRead, target, [this, client, target] {
            const QByteArray bytes = client->readAll();
            m_sent.append(bytes);
            target->write(bytes);
        });
        connect(target, &QTcpSocket::readyRead, client, [this, client, target] {
            const QByteArray bytes = target->readAll();
            m_received.append(bytes);
            client->write(bytes);
        });
        connect(client, &QTcpSocket::disconnected, target, &QTcpSocket::disconnectFromHost);
        connect(target, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        // A refused connection was never established and emits no `disconnected`, so the error
        // itself has to hang up on the client.
        connect(target, &QTcpSocket::errorOccurred, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        target->connectToHost(QHostAddress::LocalHost, m_targetPort);
    }
}
