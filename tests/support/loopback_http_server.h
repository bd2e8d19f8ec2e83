#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>
#include <QUrl>

// A QHttpServer on 127.0.0.1 with an ephemeral port, playing a backend in a test.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer();

    QHttpServer &server() { return m_server; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path = {}) const;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

// A JSON answer of a played backend.
QHttpServerResponse jsonResponse(const QByteArray &body, int status = 200);
