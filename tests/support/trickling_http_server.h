#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A peer that never goes silent and never finishes: it answers every request on 127.0.0.1 with
// the headers of a success and then one byte of its body every `interval`, as a slow proxy
// might. A client's silence time-out longer than `interval` never ends such a call.
class TricklingHttpServer
{
public:
    TricklingHttpServer(std::chrono::milliseconds interval, int bodyBytes);

    QString url(const QString &path = {}) const;
    // Body bytes written so far, over all connections.
    int bytesTrickled() const { return m_bytesTrickled; }
    int bodyBytes() const { return m_bodyBytes; }

private:
    void serve(QTcpSocket *socket);

    const std::chrono::milliseconds m_interval;
    const int m_bodyBytes;
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTimer>> m_tricklers;
    int m_bytesTrickled = 0;
};
