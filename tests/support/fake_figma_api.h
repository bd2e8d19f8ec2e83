#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QString>

#include "loopback_http_server.h"

// The design tool's images endpoint and the store its rendered frames lie in, on 127.0.0.1.
// The endpoint checks the token header and answers by the file key of the request:
//   FILE, OTHER   the frame's URL (framePng, otherPng)
//   SLOW          a frame that never finishes; PAGE an HTML page; GONE a 403 from the store
//   NOFRAME       "images" without the node; NULLURL the node's URL null; LOCAL a file:// URL
//   ACCEPTED      status 202; HELD an answer parked in `held`; anything else 404
class FakeFigmaApi
{
public:
    static inline const QString kToken = QStringLiteral("figd_loopback-Token_7");

    struct Call
    {
        QString fileKey;
        QString ids;
        QString format;
        QString token;
    };

    FakeFigmaApi();

    // "http://127.0.0.1:<port>" followed by the path: the API host.
    QString url(const QString &path = {}) const { return m_http.url(path); }
    // A frame link of the design tool naming `fileKey` and `nodeId`.
    static QString link(const QString &fileKey, const QString &nodeId = QStringLiteral("12-34"));

    QByteArray framePng;
    QByteArray otherPng;
    QList<Call> calls;
    int renders = 0;
    // Answers parked by the "HELD" file and the never-finishing frame.
    std::vector<std::shared_ptr<QHttpServerResponder>> held;

private:
    void answerImages(const QString &fileKey, const QHttpServerRequest &request,
                      QHttpServerResponder &&responder);
    void answerRender(const QString &name, QHttpServerResponder &&responder);

    LoopbackHttpServer m_http;
};
