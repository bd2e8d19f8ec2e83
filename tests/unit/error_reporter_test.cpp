/*
 * Runs the error reporter against a loopback HTTP server that records each envelope body and its
 * auth header. An event travels from `captureEvent` through the pending queue to the server, and
 * `envelopeSent` tells the test that the attempt has ended. The tests cover a missing DSN, a
 * delivered event with its credentials masked, and a tracker that does not answer.
 */
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include "support/libs/error_reporting/error_reporter.h"
#include "support/loopback_http_server.h"
#include "support/test_registry.h"

namespace {

class ErrorReporterTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The reporter derives this path from the DSN: `/tracker/42` becomes
        // `/tracker/api/42/envelope/`. Project number and prefix must match `dsn()`, or no request
        // reaches the handler.
        tracker.server().route("/tracker/api/42/envelope/", QHttpServerRequest::Method::Post,
                               [this](const QHttpServerRequest &request) {
                                   received.append(request.body());
                                   auth.append(request.value("X-Sentry-Auth"));
                                   return QHttpServerResponse(QByteArray("{}"));
                               });
    }

    QString dsn() const
    {
        return QStringLiteral("http://publickey@127.0.0.1:%1/tracker/42").arg(tracker.port());
    }

    // The three lines of an envelope: header, item header, event.
    std::vector<nlohmann::json> lines(const QByteArray &envelope)
    {
        std::vector<nlohmann::json> result;
        for (const QByteArray &line : envelope.split('\n')) {
            // A closing newline makes `split` return an empty last piece, which would make `parse`
            // throw.
            if (!line.isEmpty())
                result.push_back(nlohmann::json::parse(line.toStdString()));
        }
        return result;
    }

    ErrorReporter &reporter() { return service<ErrorReporter>(); }

    LoopbackHttpServer tracker;
    QList<QByteArray> received;
    QList<QByteArray> auth;
};

} // namespace

TEST_F(ErrorReporterTest, WithoutDsnReportingIsOffAndSaysSoOnce)
{
    // An empty DSN turns reporting off instead of failing. The later capture is discarded without
    // being queued and must not log the notice a second time.
    reporter().start({}, "1.0");
    EXPECT_FALSE(reporter().isEnabled());
    reporter().captureException(std::runtime_error("ignored"));
    EXPECT_EQ(reporter().pendingCount(), 0);
    EXPECT_EQ(loggedMessages().filter("Error reporting is off").size(), 1);
}

TEST_F(ErrorReporterTest, FailedRequestEventReachesTheTrackerWithoutCredentials)
{
    reporter().start(dsn(), "1.0");
    ASSERT_TRUE(reporter().isEnabled());
    // Recorded before the event, because the event carries the breadcrumbs gathered so far; the
    // last check finds this one in the payload.
    reporter().addNavigationBreadcrumb("ScreenHome", "ScreenDebug");
    ErrorEvent event;
    event.exceptionType = "HttpClientError";
    event.message = "Failed GET http://127.0.0.1/api/v1/payload/123,  status code: 500";
    event.mechanismType = ErrorReporter::kMechanismHttpClient;
    event.tags = {{"status_code", "500"}, {"error_code", "E1"}};
    event.transaction = "/api/v1/payload/123";
    event.request = ErrorEventRequest{"http://127.0.0.1/api/v1/payload/123",
                                      std::nullopt,
                                      "GET",
                                      {{"Authorization", "Bearer top-secret"}},
                                      std::nullopt};
    event.response = ErrorEventResponse{500, QString(R"({"detail":"x"})"), 14};
    // Sending is asynchronous, so the spy is attached before the capture and the signal cannot be
    // missed.
    QSignalSpy sent(&reporter(), &ErrorReporter::envelopeSent);
    reporter().captureEvent(event);
    ASSERT_TRUE(waitFor([&] { return sent.count() == 1; }));
    ASSERT_EQ(received.size(), 1);

    // Searches the raw body, so the token would be found in whichever part it had ended up. The
    // check on the header below shows that its name is kept and its value replaced by `***`.
    EXPECT_FALSE(received.front().contains("top-secret"));
    EXPECT_TRUE(auth.front().contains("sentry_key=publickey"));
    const auto parts = lines(received.front());
    // Header, item header and event, in that order, which is why the event is read from index 2.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1]["type"], "event");
    const auto &payload = parts[2];
    EXPECT_EQ(payload["exception"]["values"][0]["type"], "HttpClientError");
    EXPECT_EQ(payload["exception"]["values"][0]["mechanism"]["type"], "HttpClientIntegration");
    EXPECT_EQ(payload["tags"]["status_code"], "500");
    EXPECT_EQ(payload["request"]["headers"]["Authorization"], "***");
    EXPECT_EQ(payload["contexts"]["response"]["status_code"], 500);
    EXPECT_EQ(payload["transaction"], "/api/v1/payload/123");
    EXPECT_EQ(payload["breadcrumbs"]["values"][0]["data"]["to"], "ScreenDebug");
}

TEST_F(ErrorReporterTest, DeadTrackerCostsABoundedQueue)
{
    QString deadDsn;
    {
        // The server lives only long enough to supply a port number. Once the block ends it is
        // destroyed, and the DSN points at a port it no longer listens on.
        LoopbackHttpServer gone;
        deadDsn = QStringLiteral("http://k@127.0.0.1:%1/1").arg(gone.port());
    }
    reporter().start(deadDsn, "1.0");
    // Ten events more than the queue may hold.
    for (int i = 0; i < ErrorReporter::kMaxPendingEvents + 10; ++i)
        reporter().captureException(std::runtime_error("again"));
    EXPECT_LE(reporter().pendingCount(), ErrorReporter::kMaxPendingEvents);
    // Of `kMaxPendingEvents + 10` events at most `kMaxPendingEvents` may wait. Asking for 9 drops
    // rather than 10 leaves room for one event that is neither pending nor dropped.
    EXPECT_GE(reporter().droppedCount(), 9);
    QSignalSpy sent(&reporter(), &ErrorReporter::envelopeSent);
    ASSERT_TRUE(sent.wait(5000));
    // The first argument of `envelopeSent` says whether delivery succeeded, so a failed attempt is
    // signalled too, with false.
    EXPECT_FALSE(sent.front().front().toBool());
}
