/*
 * Passes a made-up failed POST through the interceptor's error handling and searches the envelope
 * that the error reporter then sends over HTTP. A loopback server plays the tracker and stores
 * each envelope as raw bytes, so the checks are plain text searches. report() runs one such round,
 * and the tests vary the two body levels and the answer's body. The route and the reporter must
 * both be ready before the first round, which SetUp() sees to.
 */
#include <QSignalSpy>

#include "app/api/failed_request_interceptor.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/loopback_http_server.h"
#include "support/test_registry.h"

namespace {

using Level = FailedRequestInterceptor::BodyLevel;

class FailedRequestInterceptorTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The path follows from the address given to start(): its last segment, 1, comes back as
        // /api/1/envelope/.
        tracker.server().route("/api/1/envelope/", QHttpServerRequest::Method::Post,
                               [this](const QHttpServerRequest &request) {
                                   received.append(request.body());
                                   return QHttpServerResponse(QByteArray("{}"));
                               });
        service<ErrorReporter>().start(
            QStringLiteral("http://key@127.0.0.1:%1/1").arg(tracker.port()), "1.0");
    }

    // Reports one failed POST with the given answer body; returns the event sent.
    QByteArray report(Level requestLevel, Level responseLevel, const QByteArray &answerBody)
    {
        HttpRequestOptions request;
        request.method = "POST";
        request.uri = QUrl("https://terminals.test/api/v1/tasks?x=1");
        request.setHeader("Authorization", "Bearer top-secret");
        request.body = nlohmann::ordered_json{{"user", "u"}, {"password", "hunter2"}};
        HttpResponse response;
        response.statusCode = 500;
        response.body = answerBody;
        // The declared length is computed from the body, so a size limit gets the same number from
        // the header as from the bytes.
        response.headers = {{"content-length", QByteArray::number(answerBody.size())}};
        // The spy has to exist before onError() runs, since it does not count signals emitted
        // earlier.
        QSignalSpy sent(&service<ErrorReporter>(), &ErrorReporter::envelopeSent);
        FailedRequestInterceptor(service<ErrorReporter>(), requestLevel, responseLevel)
            .onError(HttpFailure(HttpFailure::Type::BadResponse, request, "bad", response));
        EXPECT_TRUE(waitFor([&] { return sent.count() == 1; }));
        // Taking the envelope out keeps a later report() in the same test from reading an old one.
        // If nothing arrived the result is empty and satisfies EXPECT_FALSE searches; the wait
        // above is then what fails the test.
        return received.isEmpty() ? QByteArray() : received.takeLast();
    }

    LoopbackHttpServer tracker;
    QList<QByteArray> received;
};

} // namespace

TEST_F(FailedRequestInterceptorTest, ReportCarriesRequestAnswerAndTagsWithoutSecrets)
{
    const QByteArray event =
        report(Level::Small, Level::Small, R"({"detail":"queue gone","code":"Q404"})");
    EXPECT_TRUE(event.contains(
        R"(Failed POST https://terminals.test/api/v1/tasks?x=1,  status code: 500)"));
    EXPECT_TRUE(event.contains(R"("error_message":"queue gone")"));
    EXPECT_TRUE(event.contains(R"("error_code":"Q404")"));
    EXPECT_TRUE(event.contains(R"("status_code":"500")"));
    EXPECT_TRUE(event.contains(R"("query_string":"x=1")"));
    EXPECT_TRUE(event.contains(R"("transaction":"/api/v1/tasks")"));
    // These two searches cover the whole envelope, so a secret fails the test wherever it turns
    // up: in the headers, the body or a tag.
    EXPECT_FALSE(event.contains("top-secret"));
    EXPECT_FALSE(event.contains("hunter2"));
}

// An answer nested without bound is refused by the parser's depth limit: written out again it
// would overflow the stack.
TEST_F(FailedRequestInterceptorTest, AnswerNestedWithoutBoundIsReportedWithoutItsTags)
{
    // The brackets balance and a valid code follows them, so depth is the only reason for the tags
    // to be missing.
    const QByteArray nested =
        R"({"detail":)" + QByteArray(200000, '[') + QByteArray(200000, ']') + R"(,"code":"Q500"})";
    const QByteArray event = report(Level::Small, Level::Small, nested);
    EXPECT_TRUE(event.contains(R"("status_code":"500")"));
    EXPECT_FALSE(event.contains(R"("error_code")"));
    EXPECT_FALSE(event.contains(R"("error_message")"));
}

TEST_F(FailedRequestInterceptorTest, BodyLevelsDecideWhatBodiesAreSent)
{
    const QByteArray big = "\"" + QByteArray(3999, 'b') + "\""; // 4001 characters
    // The same 4001 characters are dropped at Small and kept at Medium, so the limit of Small lies
    // below that size and the limit of Medium does not.
    EXPECT_FALSE(report(Level::Small, Level::Small, big).contains(QByteArray(3999, 'b')));
    EXPECT_TRUE(report(Level::Small, Level::Medium, big).contains(QByteArray(3999, 'b')));
    // "user" occurs only in the request's body, so Never must hold for the request even while the
    // answer's level is Always.
    EXPECT_FALSE(report(Level::Never, Level::Always, "{}").contains("\"user\""));
}
