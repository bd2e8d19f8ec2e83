#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QString>

#include "app/models/connect/rabbit_mq_config.h"
#include "app/models/connect/terminal_config_data.h"
#include "app/models/payload/root_payload.h"

class SimFaults;
class SimScreenLink;
class SimTaskBoard;
class SimTokens;

// The maker's three backends as one loopback HTTP server: the auth backend's token endpoint,
// the payload backend's pairing codes and the terminal backend's connect, task creation and
// task query. Each endpoint can be made to answer 500 or never answer (SimFaults).
class SimHttpServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Setup
    {
        QString realm;
        QString pairingCode;
        RootPayload payload;
        // Handed to every screen that connects.
        RabbitMQConfig rabbitMqConfig;
        TerminalConfigData terminalConfig;
    };
    struct Parts
    {
        SimTokens &tokens;
        SimFaults &faults;
        SimTaskBoard &tasks;
        SimScreenLink &link;
        std::function<void(const QString &line)> log;
    };

    SimHttpServer(Setup setup, Parts parts, QObject *parent = nullptr);
    ~SimHttpServer() override;

    void setTerminalConfig(TerminalConfigData data) { m_setup.terminalConfig = std::move(data); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Answer
    {
        QHttpServerResponder::StatusCode status;
        QByteArray body;
    };

    // Sends the answer's headers at once and its body a byte per trickle interval.
    void trickle(QTcpSocket *socket, Answer answer);
    Answer route(const QHttpServerRequest &request, const QStringList &path, int &endpoint);
    Answer token(const QHttpServerRequest &request, const QStringList &path);
    Answer payload(const QStringList &path);
    Answer connect(const QStringList &path);
    Answer createTask(const QHttpServerRequest &request, const QStringList &path);
    Answer task(const QStringList &path);

    Setup m_setup;
    Parts m_parts;
    // Requests held unanswered by a time-out fault; dropped with the server.
    std::vector<std::unique_ptr<QHttpServerResponder>> m_held;
};
