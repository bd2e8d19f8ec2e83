#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "sim_faults.h"
#include "sim_http_server.h"
#include "sim_publisher.h"
#include "sim_screen_link.h"
#include "sim_task_board.h"
#include "sim_tokens.h"
#include "support/test_registry.h"

// The simulator's backends on an ephemeral loopback port, with a client that logs in like the
// screen does. The broker settings default to a closed port; broker tests pass real ones.
class SimHttpFixture
{
public:
    static inline const QString kPassword = QStringLiteral("test-only-password");
    static inline const QString kCode = QStringLiteral("123456");
    static inline const QString kPluginTerminal = QStringLiteral("plugin-terminal");

    struct Reply
    {
        int status = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        nlohmann::ordered_json json;
    };

    explicit SimHttpFixture(SimPublisher::Settings broker = closedBroker());

    static SimPublisher::Settings closedBroker();
    QString url(const QString &path) const;
    // Sends and waits for the answer, at most timeoutMs.
    Reply send(const QByteArray &verb, const QString &path, const QByteArray &body = {},
               bool withToken = true, int timeoutMs = 5000);
    // Password grant; keeps the access token for later calls.
    Reply login();

    SimFaults faults;
    SimPublisher publisher;
    SimScreenLink link;
    SimTokens tokens;
    AppContext context;
    SimTaskBoard tasks;
    std::unique_ptr<SimHttpServer> server;
    QNetworkAccessManager network;
    QString accessToken;
    quint16 port = 0;
};
