#pragma once

#include <functional>

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

class QHttpServerRequest;
class QHttpServerResponse;

// The central log store as far as the screen's log shipping sees it: the JSON form of the Loki
// push API behind Basic auth. Every entry of an accepted push is appended to a text file as
// "<local time> {<labels>} <message>", so the shipped lines can be read as they arrive.
class SimLogReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kPushPath = "/loki/api/v1/push/mobile";

    struct Setup
    {
        QString user;
        QString password;
        // Where the received lines are appended.
        QString outputFile;
        std::function<void(const QString &line)> log;
    };

    explicit SimLogReceiver(Setup setup, QObject *parent = nullptr);

    // The port listened on, 0 when it cannot listen.
    quint16 listen(const QHostAddress &address, quint16 port);
    int receivedLines() const { return m_receivedLines; }

private:
    QHttpServerResponse push(const QHttpServerRequest &request);

    Setup m_setup;
    QHttpServer m_server;
    int m_receivedLines = 0;
};
