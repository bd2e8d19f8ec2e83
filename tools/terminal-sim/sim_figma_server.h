#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QString>

// The design tool's REST images endpoint on 127.0.0.1, for the design-mock overlay of the demo:
// GET /v1/images/<file key>?ids=<node id>&format=png with the header "X-Figma-Token" answers
// {"err": null, "images": {"<node id>": "<URL>"}}, the URL serving one generated 1920 x 1080
// mock-up of the guest screen. Any file key and node id will do.
class SimFigmaServer
{
public:
    // `token`: the only personal access token accepted.
    explicit SimFigmaServer(QString token);

    // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
    bool listen(quint16 port = 0);
    // "http://127.0.0.1:<port>": the API host the screen's settings name.
    QString baseUrl() const;

    const QByteArray &framePng() const { return m_framePng; }
    int imageRequests() const { return m_imageRequests; }

private:
    QString m_token;
    QByteArray m_framePng;
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_imageRequests = 0;
};
