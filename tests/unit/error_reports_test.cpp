/*
 * Exercises error reporting wired up as the application does it, from deployment settings through
 * `App::startErrorReporting` to the global error hooks, with a loopback server as tracker. One
 * test plants a marker in many fields of an event and searches the envelope for it. The other
 * raises errors outside any handler and follows them through the hooks to the reporter's
 * `captured` signal.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include "app/app.h"
#include "app/error_hooks.h"
#include "configs/config_product.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/loopback_http_server.h"
#include "support/test_registry.h"
#include "support/tools/navigator_key.h"
#include "support/utils/launch.h"

namespace {

// Letters, digits, a hyphen: JSON escaping leaves such text unchanged, so a plain byte search
// finds it even where JSON is nested inside a JSON string.
constexpr auto kCanary = "CANARY-5e1f09";

// The error reporting as the application starts it, against a tracker on loopback.
class ErrorReportsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        tracker.server().route("/tracker/api/7/envelope/", QHttpServerRequest::Method::Post,
                               [this](const QHttpServerRequest &request) {
                                   received.append(request.body());
                                   return QHttpServerResponse(QByteArray("{}"));
                               });
        const QString dsn =
            QStringLiteral("http://publickey@127.0.0.1:%1/tracker/7").arg(tracker.port());
        // The config has to be registered before reporting starts, because the next statement
        // reads the DSN from its deployment settings. The DSN is built here since the server's
        // port is known only at run time.
        registry->registerSingleton<Config>(std::make_shared<ConfigProduct>(
            DeploymentSettings::fromValues({{"error_tracking/dsn", dsn}})));
        App::startErrorReporting(service<ErrorReporter>(), service<Config>().deployment(),
                                 service<NavigatorKey>());
        ASSERT_TRUE(service<ErrorReporter>().isEnabled());
        // The hooks receive a function rather than a pointer, so the reporter is looked up when an
        // error arrives.
        ErrorHooks::reportTo([] { return &service<ErrorReporter>(); });
    }
    // `reportTo` is static, so its target would outlast the test. Clearing it keeps later errors
    // from looking up a service of a fixture that has ended.
    void TearDown() override { ErrorHooks::reportTo({}); }

    // Puts the marker under `api_key` next to a harmless `name`. A test can then tell masking of
    // the one value from loss of the whole text.
    static QString withCanary(const QString &prefix)
    {
        return prefix + QStringLiteral(R"({"api_key":"%1","name":"demo"})").arg(kCanary);
    }

    LoopbackHttpServer tracker;
    QList<QByteArray> received;
};

// The sleep suspends the coroutine first, so the exception is thrown later from the event loop,
// when no caller's `try` block could catch it.
QCoro::Task<> failingLater()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("nobody caught this");
}

} // namespace

TEST_F(ErrorReportsTest, NoCredentialReachesTheTrackerWhereverTheErrorCarriesIt)
{
    ErrorReporter &reporter = service<ErrorReporter>();
    // The marker goes into a breadcrumb, message, stack trace, tag, two headers, request body and
    // response body, since each is separate text in the envelope. `Authorization` carries it
    // without JSON around it, a form that key-based masking would not match.
    reporter.addBreadcrumb({QDateTime::currentDateTimeUtc(), "config", withCanary("loaded "), {}});
    ErrorEvent event;
    event.exceptionType = "HttpClientError";
    event.message = withCanary("Failed build config ");
    event.stackTrace = withCanary("ServiceOrvelBuildConfig.get ");
    event.tags = {{"error_message", withCanary("")}};
    event.request = ErrorEventRequest{"http://127.0.0.1/config",
                                      std::nullopt,
                                      "POST",
                                      {{"Authorization", QStringLiteral("Api-Key %1").arg(kCanary)},
                                       {"X-Settings", withCanary("")}},
                                      withCanary("")};
    event.response = ErrorEventResponse{500, withCanary(""), 40};
    QSignalSpy sent(&reporter, &ErrorReporter::envelopeSent);
    reporter.captureEvent(event);
    ASSERT_TRUE(waitFor([&] { return sent.count() == 1; }));
    ASSERT_EQ(received.size(), 1);

    EXPECT_FALSE(received.front().contains(kCanary)) << received.front().constData();
    // The rest of each text is still there for whoever reads the report.
    const QList<QByteArray> lines = received.front().split('\n');
    ASSERT_GE(lines.size(), 3);
    // The third line of the envelope is the event; the two before it are headers.
    const auto payload = nlohmann::json::parse(lines[2].toStdString());
    const QString value =
        QString::fromStdString(payload["exception"]["values"][0]["value"].get<std::string>());
    // The prefix and `demo` must survive, so masking works inside the text. The `Authorization`
    // header is different: its whole value becomes `***`.
    EXPECT_TRUE(value.startsWith("Failed build config ")) << qPrintable(value);
    EXPECT_TRUE(value.contains("demo"));
    EXPECT_EQ(payload["request"]["headers"]["Authorization"], "***");
}

TEST_F(ErrorReportsTest, ErrorsThatNobodyCaughtAreReported)
{
    struct Case
    {
        const char *name;
        std::function<void()> raise;
        QString type;
        QString message;
    };
    // A toolkit message has no exception type and is reported as `UnhandledError`. An exception
    // that escapes a launched coroutine keeps its C++ type name and its `what()` text.
    const Case cases[] = {
        {"a critical message of the toolkit",
         [] { ErrorHooks::logUnhandled("QQmlApplicationEngine failed to load component"); },
         "UnhandledError", "QQmlApplicationEngine failed to load component"},
        {"an exception escaping a launched coroutine", [] { launch(failingLater()); },
         "std::runtime_error", "nobody caught this"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case, attached before the error is raised, so the count of 1 and
        // `front()` refer to this case alone. The coroutine case is captured only after its sleep,
        // hence the wait.
        QSignalSpy captured(&service<ErrorReporter>(), &ErrorReporter::captured);
        c.raise();
        ASSERT_TRUE(waitFor([&] { return captured.count() == 1; }));
        EXPECT_EQ(captured.front().at(0).toString(), c.type);
        EXPECT_EQ(captured.front().at(1).toString(), c.message);
        EXPECT_TRUE(logged("Unhandled error: "));
    }
}
