/*
 * Wires the simulator's parts together and gives tests a small blocking HTTP client. The
 * constructor connects the task board to the context and the screen link through hooks, then hands
 * the shared parts to the server and starts it. Requests go through send(), and login() stores the
 * token that send() attaches afterwards.
 */
#include "sim_http_fixture.h"

#include <QHostAddress>

#include "support/json/json_parser.h"

// The initializers use earlier members: link needs publisher, and tasks needs faults. The
// declaration order in the header has to keep this. The context hook reads the member when it is
// called, so it returns the value of that moment.
SimHttpFixture::SimHttpFixture(SimPublisher::Settings broker)
    : publisher(broker)
    , link(publisher, QStringLiteral("guest-screen-app"))
    , tokens(QStringLiteral("guest-screen-app"), kPassword, 300)
    , tasks(faults,
            {[this] { return context; }, [this](const QString &id) { link.publishPingEcho(id); },
             [](const QString &) {}})
{
    // Far below the default of 1500 ms, so tests that wait for a subscribe to settle stay quick.
    tasks.setSubscribeDelayMs(20);
    const RootPayload payload(
        300, PayloadData(Connection(kPluginTerminal, QStringLiteral("iiko-front-plugin")),
                         TerminalInfo(IikoTerminal(QStringLiteral("t"), QStringLiteral("Касса")),
                                      IikoTerminalGroup(QStringLiteral("g"), QStringLiteral("Зал")),
                                      IikoRestaurant(QStringLiteral("Р"), QStringLiteral("К"),
                                                     QStringLiteral("А")))));
    server = std::make_unique<SimHttpServer>(
        SimHttpServer::Setup{QStringLiteral("master"), kCode, payload,
                             RabbitMQConfig(broker.user, broker.password, broker.vhost, broker.host,
                                            QString::number(broker.port)),
                             TerminalConfigData(240, std::nullopt)},
        SimHttpServer::Parts{tokens, faults, tasks, link, [](const QString &) {}});
    // Port 0 lets the system choose a free port, and url() uses the number returned.
    port = server->listen(QHostAddress::LocalHost, 0);
}

SimPublisher::Settings SimHttpFixture::closedBroker()
{
    SimPublisher::Settings settings;
    settings.port = 1;
    return settings;
}

QString SimHttpFixture::url(const QString &path) const
{
    // The path is substituted last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

SimHttpFixture::Reply SimHttpFixture::send(const QByteArray &verb, const QString &path,
                                           const QByteArray &body, bool withToken, int timeoutMs)
{
    QNetworkRequest request{QUrl(url(path))};
    request.setTransferTimeout(timeoutMs);
    if (verb == "POST" && path.endsWith(QLatin1String("/token")))
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
    else
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (withToken)
        request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    // The wait outlasts the transfer time-out by 2000 ms, so a held request ends with Qt's own
    // error first: 300 ms against 2300 ms.
    waitFor([reply] { return reply->isFinished(); }, std::chrono::milliseconds(timeoutMs + 2000));
    Reply result;
    // Stays 0 when no HTTP answer arrived, because the attribute is then an invalid QVariant.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    const QByteArray text = reply->readAll();
    if (!text.isEmpty())
        result.json = JsonParser::parse(std::string_view(text.constData(), size_t(text.size())));
    reply->deleteLater();
    return result;
}

SimHttpFixture::Reply SimHttpFixture::login()
{
    const Reply reply = send("POST", QStringLiteral("/realms/master/protocol/openid-connect/token"),
                             "grant_type=password&client_id=services-cli&username=guest-screen-app"
                             "&password=" +
                                 kPassword.toUtf8(),
                             false);
    // A refused login keeps the earlier token, so later calls can still use it.
    if (reply.status == 200)
        accessToken = QString::fromStdString(reply.json["access_token"].get<std::string>());
    return reply;
}
