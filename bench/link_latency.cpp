// Measures the terminal link on a real broker: the time from a published context to
// EventAppContextChanged, and the time from a broker restart until the screen consumes again.
// Prints the figures; asserts nothing. bench/link-latency starts a broker of its own and runs it.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "app/api/auth_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/models/events/event_app_context_changed.h"
#include "app/models/payload/root_payload.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/app/support_di.h"
#include "support/broker_admin.h"
#include "support/broker_process.h"
#include "support/context_envelope.h"
#include "support/fake_terminal_backend.h"
#include "support/json/json_parser.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

namespace {
constexpr int kMessages = 1000;

// Runs the event loop while it waits, so network replies, timers and coroutines go on; false means
// that done was still not true after timeoutMs.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Builds one message as UTF-8 JSON. The inner terminalId is the same plugin-7f3a that kPayload
// carries, and n goes into the envelope as text, so the 1000 messages differ from one another.
QByteArray contextBody(const QString &screen, const QDateTime &createdAt, int n)
{
    return QByteArray::fromStdString(
        contextEnvelope(screen, createdAt,
                        {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", "order"}},
                        QString::number(n))
            .dump());
}

const char kPayload[] = R"({"seconds_left": 60, "payload": {
    "connection": {"terminal_id": "plugin-7f3a", "component_name": "iiko-front-plugin"},
    "terminal_info": {"terminal": {"id": "t", "name": "t"}, "terminal_group": {"id": "g",
    "name": "g"}, "restaurant": {"name": "r", "company_name": "c", "address": "a"}}}})";
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<AmqpConnectionSettings> broker = BrokerAdmin::settingsFromEnvironment();
    // Exit code 2 means that the broker settings are absent from the environment; a measurement
    // that fails later returns 1.
    if (!broker) {
        std::fprintf(stderr, "GS_TEST_BROKER_* is not set\n");
        return 2;
    }
    QTemporaryDir dir;
    Registry &r = Registry::current();
    setupSupportDI({});
    // The support registrations have to come first, since this replaces the storage they set up.
    // The lambda copies the path, because the factory runs later, on first use.
    r.unregister<ToolsStorage>();
    r.registerLazySingleton<ToolsStorage>(
        [path = dir.filePath("prefs.ini")] { return std::make_shared<ToolsStorage>(path); });
    BrokerAdmin admin(*broker);
    FakeTerminalBackend backend(admin, *broker);
    r.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(
        {{QStringLiteral("backends/terminals_base_url"), backend.url()}})));
    // Held by the translation and the build configuration; nothing here reads a file from it.
    r.registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
    r.registerLazySingleton<Translate>([] { return makeTranslate(QStringLiteral("ru")); });
    r.registerLazySingleton<ServiceOrvelBuildConfig>([] { return makeServiceOrvelBuildConfig(); });
    r.registerLazySingleton<AuthRestClient>([] {
        return std::make_shared<AuthRestClient>(service<QNetworkAccessManager>(), QString());
    });
    r.registerLazySingleton<ServiceAuth>([] { return makeServiceAuth(); });
    // Hands out the ServiceAuth instance itself under the interface, so the clients read the
    // tokens that this one service holds.
    r.registerLazySingleton<TokenSource>(
        [] { return Registry::current().getShared<ServiceAuth>(); });
    r.registerLazySingleton<TerminalsRestClient>([url = backend.url()] {
        return std::make_shared<TerminalsRestClient>(backendAccess(), url);
    });
    r.registerLazySingleton<ServiceDevice>(
        [] { return std::make_shared<ServiceDevice>(service<ToolsStorage>()); });
    r.registerLazySingleton<ServicePayloads>(
        [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
    // superviseTerminals is applied inside the factory, so nobody can obtain the service from the
    // registry before that step. ServiceRabbit below is set up likewise.
    r.registerLazySingleton<ServiceTerminals>([] {
        auto terminals = makeServiceTerminals();
        superviseTerminals(*terminals);
        return terminals;
    });
    r.registerLazySingleton<ServiceTerminalConnection>(
        [] { return makeServiceTerminalConnection(); });
    r.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    r.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(service<Clock>()); });
    r.registerLazySingleton<ServiceRabbit>([] {
        auto rabbit = makeServiceRabbit();
        superviseListener(*rabbit);
        return rabbit;
    });
    // From here on the lazy services get built, so the registrations they need have to stand
    // above. The payload is stored before the terminals start, and the terminal id is read only
    // after init().
    service<ServicePayloads>().setData(RootPayload::fromJson(JsonParser::parse(kPayload)));
    service<ServiceTerminals>().init();
    const QString screen = service<ServiceTerminals>().terminalId();
    // Messages go straight to the screen's queue; an id of t1 gives t1-guest-screen-app. The name
    // has to equal that of the queue the screen consumes from, or no message arrives.
    const QString queue = screen + QStringLiteral("-guest-screen-app");

    // The product's own path: connect over HTTP, broker, subscribe; product timings throughout.
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    // The reconnect is not awaited here; the loop below drives it and polls isConsuming() for up
    // to 30 s.
    launch(service<ServiceTerminalConnection>().requestReconnect(
        TerminalReconnectReason::rabbitDisconnect));
    if (!spinUntil([&] { return rabbit.isConsuming(); }, 30000)) {
        std::fprintf(stderr, "the link did not come up\n");
        return 1;
    }

    // The event itself stops the clock and the wait: polling would add its own interval.
    QElapsedTimer clock;
    QEventLoop wait;
    // Empty means that the current message has not been applied yet; otherwise it holds the
    // nanoseconds since that message's clock started.
    std::optional<qint64> appliedNs;
    // The handler captures clock, wait and appliedNs by reference. The subscription is declared
    // after them, so it is destroyed first.
    EventBusSubscription subscription(service<ToolsEventBus>().subscribe<EventAppContextChanged>(
        [&](const EventAppContextChanged &) {
            appliedNs = clock.nsecsElapsed();
            wait.quit();
        }));
    std::vector<double> latencies;
    latencies.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        // The body is built before the clock starts, so only publishing, delivery and applying are
        // timed.
        const QByteArray body = contextBody(screen, QDateTime::currentDateTime(), i);
        // Without the reset, a value from the previous message would pass for an answer to this
        // one.
        appliedNs.reset();
        clock.start();
        admin.publish(queue, body);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        // The event may already have come while publish() ran. quit() has no effect on a loop that
        // is not running, so entering it then would wait for a signal that has passed.
        if (!appliedNs)
            wait.exec();
        if (!appliedNs) {
            std::fprintf(stderr, "message %d was not applied\n", i);
            return 1;
        }
        latencies.push_back(double(*appliedNs) / 1e6);
    }
    // Once sorted, the last element is the worst. With 1000 values the median index is 500, the
    // upper of the two middle ones. The vector cannot be empty, because a message that was not
    // applied has already ended the program.
    std::sort(latencies.begin(), latencies.end());
    std::printf("publish -> EventAppContextChanged over %d messages: median %.3f ms, worst %.3f "
                "ms\n",
                kMessages, latencies[latencies.size() / 2], latencies.back());

    if (std::optional<BrokerProcess> process = BrokerProcess::fromEnvironment()) {
        if (!process->run(QStringLiteral("stop"))) {
            std::fprintf(stderr, "the broker did not stop\n");
            return 1;
        }
        // Gives the screen time to notice the loss; otherwise the later check could see the old
        // consuming state and end at once.
        spinUntil([&] { return !rabbit.isConsuming(); }, 30000);
        QElapsedTimer restart;
        restart.start();
        if (!process->run(QStringLiteral("start"))) {
            std::fprintf(stderr, "the broker did not start\n");
            return 1;
        }
        // Splits the total: with the broker up after 4000 ms and consumption back after 6500 ms,
        // the last figure printed is 2500 ms.
        const qint64 brokerUpMs = restart.elapsed();
        if (!spinUntil([&] { return rabbit.isConsuming(); }, 180000)) {
            std::fprintf(stderr, "consumption did not resume\n");
            return 1;
        }
        std::printf("broker restart -> consuming again: %lld ms from the start command (broker "
                    "up after %lld ms, so %lld ms after it was up)\n",
                    restart.elapsed(), brokerUpMs, restart.elapsed() - brokerUpMs);
    } else {
        std::printf("GS_BROKER_SCRIPT not set: restart not measured\n");
    }

    admin.deleteQueue(queue);
    launch(rabbit.stopListen());
    return 0;
}
