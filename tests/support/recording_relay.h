#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

// A TCP relay on 127.0.0.1 in front of a local server that keeps every byte crossing it, both
// ways: what an onlooker on the network would see. Runs on the test's event loop.
class RecordingRelay : public QObject
{
public:
    explicit RecordingRelay(quint16 targetPort);

    // The port to connect to instead of the target's; 0 when it could not listen.
    quint16 port() const { return m_server.serverPort(); }
    // What the clients sent and what the server answered, each in order, over every connection.
    const QByteArray &sent() const { return m_sent; }
    const QByteArray &received() const { return m_received; }
    int connections() const { return m_connections; }

private:
    void relay();

    QTcpServer m_server;
    const quint16 m_targetPort;
    QByteArray m_sent;
    QByteArray m_received;
    int m_connections = 0;
};
