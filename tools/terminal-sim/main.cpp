// guest-screen-sim: the POS terminal's side of the guest screen on one machine. Plays the
// maker's auth, payload and terminal backends on 127.0.0.1 and the POS plugin that publishes
// screen contexts to the broker, so the screen can be run and tested without an iiko
// installation. Credentials come from the environment, never from the command line:
//   GS_SIM_AUTH_PASSWORD    the password the auth backend accepts
//   GS_SIM_BROKER_PASSWORD  the broker user's password (also handed to the screen)
//   GS_SIM_LOG_PASSWORD     the password of the log store's user (no log store without it)
//   GS_SIM_FIGMA_TOKEN      the token the design-mock images endpoint accepts (none without it)
#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QUuid>

#include "configs/config_product.h"
#include "sim_faults.h"
#include "sim_figma_server.h"
#include "sim_http_server.h"
#include "sim_image_server.h"
#include "sim_log_receiver.h"
#include "sim_player.h"
#include "sim_pos.h"
#include "sim_publisher.h"
#include "sim_screen_link.h"
#include "sim_task_board.h"
#include "sim_tokens.h"

namespace {

// Status and errors go to stderr, while addresses, the pairing code and the payload are printed to
// stdout, so a caller can read stdout without log lines mixed in. The function is also handed to
// the task board, the HTTP server, the log store and the player as their line printer.
void printLine(const QString &line)
{
    // qPrintable() converts to the local 8-bit encoding in a temporary that lives only until the
    // call ends, so the pointer must not be kept.
    std::fprintf(stderr, "%s sim: %s\n",
                 qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                 qPrintable(line));
}

// Each call makes new identifiers for the terminal and its group. main() therefore calls it once
// and reuses the result for the server, the payload file and the printed line, which must all
// agree.
RootPayload demoPayload(const QString &pluginTerminalId)
{
    return RootPayload(
        300, PayloadData(
                 Connection(pluginTerminalId, QStringLiteral("iiko-front-plugin")),
                 TerminalInfo(IikoTerminal(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                           QStringLiteral("Касса 1")),
                              IikoTerminalGroup(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                QStringLiteral("Зал")),
                              IikoRestaurant(QStringLiteral("Ресторан «Печь и Самовар»"),
                                             QStringLiteral("ООО «Самовар»"),
                                             QStringLiteral("Москва, ул. Пречистенка, 12")))));
}

// Replaces an existing file. Parent directories are not created, so a path into a missing one
// returns false; empty content still counts as written, because write() then returns 0.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) >= 0;
}

} // namespace

// Sets up in dependency order: options, environment, shared state, servers, printed addresses,
// scenario, event loop. Exit code 2 means the auth password is missing or the scenario failed to
// load or start; 1 means a port could not be bound or the payload file could not be written.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("guest-screen-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the POS terminal side of the guest screen on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption httpPort(QStringLiteral("http-port"),
                                      QStringLiteral("Port of the backends (0: any free)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption brokerPort(QStringLiteral("broker-port"),
                                        QStringLiteral("AMQP port of the broker."),
                                        QStringLiteral("port"), QStringLiteral("5672"));
    // Has no default value here, because its fallback is the value of another option; isSet()
    // decides further down.
    const QCommandLineOption screenBrokerPort(
        QStringLiteral("screen-broker-port"),
        QStringLiteral("AMQP port handed to the screen on connect (default: --broker-port); "
                       "another port plays a broker the screen cannot reach."),
        QStringLiteral("port"));
    const QCommandLineOption screenBrokerHost(
        QStringLiteral("screen-broker-host"),
        QStringLiteral("Broker host handed to the screen on connect (default: 127.0.0.1); a "
                       "screen that verifies the broker's TLS certificate needs the name the "
                       "certificate carries."),
        QStringLiteral("host"));
    const QCommandLineOption brokerUser(QStringLiteral("broker-user"),
                                        QStringLiteral("Broker user."), QStringLiteral("user"),
                                        QStringLiteral("guest-screen"));
    const QCommandLineOption brokerVhost(QStringLiteral("broker-vhost"),
                                         QStringLiteral("Broker virtual host."),
                                         QStringLiteral("vhost"), QStringLiteral("guest-screen"));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("Scenario file (JSON) to play."),
                                      QStringLiteral("file"));
    // No default value either: the random code is drawn only when the option is absent.
    const QCommandLineOption code(QStringLiteral("code"),
                                  QStringLiteral("Pairing code (default: six random digits)."),
                                  QStringLiteral("code"));
    const QCommandLineOption payloadOut(
        QStringLiteral("payload-out"),
        QStringLiteral("Write the pairing payload (PayloadData JSON) to this file."),
        QStringLiteral("file"));
    // The default shown in the help comes from the class that uses it, so the text follows when
    // the constant changes. The subscribe delay below does the same.
    const QCommandLineOption tokenSeconds(
        QStringLiteral("token-seconds"), QStringLiteral("Lifetime of an access token."),
        QStringLiteral("seconds"), QString::number(SimTokens::kDefaultAccessSeconds));
    const QCommandLineOption subscribeDelay(
        QStringLiteral("subscribe-delay-ms"),
        QStringLiteral("How long a subscribe task stays open before it settles."),
        QStringLiteral("ms"), QString::number(SimTaskBoard::kDefaultSubscribeDelayMs));
    const QCommandLineOption sessionTimeout(
        QStringLiteral("session-timeout-minutes"),
        QStringLiteral("session_timeout_minutes handed out on connect."), QStringLiteral("minutes"),
        QStringLiteral("240"));
    const QCommandLineOption logPort(QStringLiteral("log-port"),
                                     QStringLiteral("Port of the log store (0: any free)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption logUser(QStringLiteral("log-user"),
                                     QStringLiteral("User of the log store."),
                                     QStringLiteral("user"), QStringLiteral("guest-screen"));
    const QCommandLineOption outDir(
        QStringLiteral("out-dir"),
        QStringLiteral("Directory for what the simulator receives (loki-received.log)."),
        QStringLiteral("dir"), QStringLiteral("."));
    // A new option has to be listed here as well: value() and isSet() only know registered
    // options, and an unregistered one reads as empty with a warning.
    parser.addOptions({httpPort, brokerPort, screenBrokerPort, screenBrokerHost, brokerUser,
                       brokerVhost, scenario, code, payloadOut, tokenSeconds, subscribeDelay,
                       sessionTimeout, logPort, logUser, outDir});
    // Ends the process itself on --help or an unknown option, so nothing below runs in those
    // cases.
    parser.process(app);

    const QString authPassword = qEnvironmentVariable("GS_SIM_AUTH_PASSWORD");
    // An unset variable and one set to an empty text read the same, so both stop here, before any
    // port is opened.
    if (authPassword.isEmpty()) {
        printLine(
            QStringLiteral("GS_SIM_AUTH_PASSWORD is not set: no token would ever be granted"));
        return 2;
    }
    // Built from no deployment values. The auth realm, the auth user name and the component key
    // below are taken from it instead of being repeated as literals.
    const ConfigProduct config(DeploymentSettings::fromValues({}));

    // What the simulator itself uses to reach the broker. The host keeps the default of Settings;
    // --screen-broker-host does not change it, only what the screen is told.
    SimPublisher::Settings broker;
    broker.port = quint16(parser.value(brokerPort).toUInt());
    broker.user = parser.value(brokerUser);
    broker.vhost = parser.value(brokerVhost);
    broker.password = qEnvironmentVariable("GS_SIM_BROKER_PASSWORD");
    SimPublisher publisher(broker);

    // One identifier for the whole run: it goes into the pairing payload and into SimPos, so both
    // speak for the same plugin terminal.
    const QString pluginTerminalId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const RootPayload payload = demoPayload(pluginTerminalId);
    // The upper bound of bounded() is exclusive, so the number lies in 100000..999999 and has six
    // digits without padding.
    const QString pairingCode =
        parser.isSet(code) ? parser.value(code)
                           : QString::number(QRandomGenerator::global()->bounded(100000, 1000000));

    // One set of switches is shared by the task board, the HTTP server, the picture server and the
    // player, so a fault set by a scenario step reaches the backends at once. It is declared
    // before them and therefore destroyed after them.
    SimFaults faults;
    SimPos pos(pluginTerminalId);
    SimScreenLink link(publisher, config.componentKey());
    SimTokens tokens(config.authUsername(), authPassword, parser.value(tokenSeconds).toLongLong());
    // The callbacks hold pos and link by reference, so both must be declared earlier and outlive
    // the board. The context is fetched from pos at each call, not copied now.
    SimTaskBoard tasks(faults,
                       {[&pos] { return pos.context(); },
                        [&link](const QString &id) { link.publishPingEcho(id); }, printLine});
    tasks.setSubscribeDelayMs(parser.value(subscribeDelay).toInt());
    // The broker address given to the screen may differ from the publisher's. With --broker-port
    // 5673 alone both use 5673; adding --screen-broker-port 5999 sends the screen to 5999 while
    // the publisher stays on 5673.
    SimHttpServer server(
        {config.authRealm(), pairingCode, payload,
         RabbitMQConfig(broker.user, broker.password, broker.vhost,
                        parser.isSet(screenBrokerHost) ? parser.value(screenBrokerHost)
                                                       : broker.host,
                        parser.isSet(screenBrokerPort) ? parser.value(screenBrokerPort)
                                                       : QString::number(broker.port)),
         TerminalConfigData(parser.value(sessionTimeout).toLongLong(), std::nullopt)},
        {tokens, faults, tasks, link, printLine});
    // Returns the port really bound, or 0 on failure. With --http-port 0 the system picks one, so
    // the result, not the option, is what gets printed later.
    const quint16 port =
        server.listen(QHostAddress::LocalHost, quint16(parser.value(httpPort).toUInt()));
    if (port == 0) {
        printLine(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(parser.value(httpPort)));
        return 1;
    }

    // Stays null without a password. It is declared at function level, not inside the branch, so
    // that the receiver lives as long as the event loop.
    std::unique_ptr<SimLogReceiver> logs;
    const QString logPassword = qEnvironmentVariable("GS_SIM_LOG_PASSWORD");
    if (logPassword.isEmpty()) {
        printLine(QStringLiteral("GS_SIM_LOG_PASSWORD is not set: no log store"));
    } else {
        // Made absolute so the printed path is usable from another directory: the default "."
        // resolves against the working directory at start.
        const QString logFile = QDir(parser.value(outDir)).absoluteFilePath("loki-received.log");
        logs = std::make_unique<SimLogReceiver>(
            SimLogReceiver::Setup{parser.value(logUser), logPassword, logFile, printLine});
        const quint16 listening =
            logs->listen(QHostAddress::LocalHost, quint16(parser.value(logPort).toUInt()));
        if (listening == 0) {
            printLine(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(parser.value(logPort)));
            return 1;
        }
        std::printf("logs: http://127.0.0.1:%u\nreceived logs: %s\n", listening,
                    qPrintable(logFile));
    }

    // Takes the switches by pointer, so a change to the picture failure percentage applies to a
    // server already running.
    SimImageServer images(&faults);
    if (!images.listen()) {
        printLine(QStringLiteral("cannot serve pictures on 127.0.0.1"));
        return 1;
    }

    // Optional in the same way as the log store: null without a token, otherwise alive until
    // main() returns.
    std::unique_ptr<SimFigmaServer> figma;
    const QString figmaToken = qEnvironmentVariable("GS_SIM_FIGMA_TOKEN");
    if (figmaToken.isEmpty()) {
        printLine(QStringLiteral("GS_SIM_FIGMA_TOKEN is not set: no design-mock images endpoint"));
    } else {
        figma = std::make_unique<SimFigmaServer>(figmaToken);
        if (!figma->listen()) {
            printLine(QStringLiteral("cannot serve the design mock-up on 127.0.0.1"));
            return 1;
        }
        std::printf("figma: %s\n", qPrintable(figma->baseUrl()));
    }

    // Only the inner PayloadData is dumped, not the RootPayload around it. dump() yields UTF-8 on
    // a single line, which keeps the printed payload on one line of stdout.
    const QByteArray payloadJson = QByteArray::fromStdString(payload.payload().toJson().dump());
    if (parser.isSet(payloadOut) && !writeFile(parser.value(payloadOut), payloadJson + '\n')) {
        printLine(QStringLiteral("cannot write %1").arg(parser.value(payloadOut)));
        return 1;
    }
    // The JSON is passed as raw UTF-8 bytes instead of through qPrintable(), so its Cyrillic names
    // do not depend on the local encoding.
    std::printf("backends: http://127.0.0.1:%u\npairing code: %s\npayload: %s\nimages: %s\n", port,
                qPrintable(pairingCode), payloadJson.constData(), qPrintable(images.baseUrl()));
    // Output to a pipe or a file is buffered in blocks, so without this a script waiting for the
    // port or the pairing code would see nothing while the event loop runs. It also pushes out the
    // log store and design-mock lines printed earlier.
    std::fflush(stdout);

    // Created after every server is up, so the first step of a scenario already finds them
    // listening.
    SimPlayer player({pos, link, faults, &server, printLine});
    if (parser.isSet(scenario)) {
        try {
            // The file's text goes through resolve() of the picture server, which has bound its
            // port by now. Moving this above images.listen() would resolve against a server
            // without a port.
            player.play(
                SimScenario::fromFile(parser.value(scenario), [&images](const QByteArray &text) {
                    return images.resolve(text);
                }));
        } catch (const std::exception &e) {
            // Ends the run instead of continuing without the scenario, so a mistake in the file
            // shows in the exit code.
            printLine(QString::fromUtf8(e.what()));
            return 2;
        }
    }
    // Called with or without a scenario, so commands can be typed while one plays. Servers and
    // input are served only once exec() runs.
    player.listenToStandardInput();
    return app.exec();
}
