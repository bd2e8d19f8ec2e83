/*
 * Runs the HTTP client with its chain of interceptors against loopback servers and checks both the
 * result and the log lines. run() drives a request to its end and folds the two ways it can
 * finish, an answer or a thrown failure, into one Outcome. Time-out, deadline and slow-request
 * settings are static and therefore shared between tests, so whoever changes one must put it back.
 * The table at the end tests on its own how a response body is written into the log.
 */
#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"
#include "support/libs/rest/http_log_text.h"
#include "support/loopback_http_server.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/trickling_http_server.h"

namespace {

// What a call ended with: its answer or its failure.
template <class T>
struct Outcome
{
    // run() fills exactly one of the two, so tests assert the one they expect before they
    // dereference it.
    std::optional<T> value;
    std::optional<HttpFailure> failure;
};

class HttpClientTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        http.server().route("/ok", [] {
            QHttpServerResponse response(QByteArray(R"({"ok":true})"));
            // The header is sent with capitals, while the log is expected to show it in lower
            // case.
            response.setHeader("X-Trace", "abc");
            return response;
        });
        http.server().route("/fail", [] {
            return QHttpServerResponse(QByteArray(R"({"detail":"broken"})"),
                                       QHttpServerResponse::StatusCode::InternalServerError);
        });
        // Keeping the responder without using it leaves the request open and unanswered, which is
        // how this path hangs.
        http.server().route("/hang", [this](const QHttpServerRequest &, QHttpServerResponder &&r) {
            hanging.push_back(std::make_shared<QHttpServerResponder>(std::move(r)));
        });
    }
    // The slow-request setting is static and would otherwise delay matching requests of later
    // tests too.
    void TearDown() override { CompactLogInterceptor::setSlowRequests({}, {}); }

    // Sends the request to its end on the event loop.
    Outcome<HttpResponse> run(HttpClient &client, HttpRequestOptions request)
    {
        Outcome<HttpResponse> outcome;
        // Only HttpFailure becomes an outcome; any other exception goes on to the test and fails
        // it.
        try {
            outcome.value = runToEnd(client.send(std::move(request)));
        } catch (const HttpFailure &f) {
            outcome.failure = f;
        }
        return outcome;
    }

    HttpRequestOptions request(const QByteArray &method, const QString &path)
    {
        HttpRequestOptions options;
        options.method = method;
        options.uri = QUrl(http.url(path));
        return options;
    }

    LoopbackHttpServer http;
    std::vector<std::shared_ptr<QHttpServerResponder>> hanging;
};

} // namespace

TEST_F(HttpClientTest, AnswerPassesTheChainAndIsLoggedCompactlyWithSecretsMasked)
{
    // The callback adds the token to each request, so the log check below also covers headers that
    // the caller did not set.
    auto client = HttpClientBuilder::instanceHttpClient(
        service<QNetworkAccessManager>(), {},
        [](HttpRequestOptions &r) { r.setHeader("Authorization", "Bearer secret-token"); });
    HttpRequestOptions options = request("POST", "/ok");
    options.body = FormBody{{"grant_type", "password"}, {"password", "hunter2"}};
    auto outcome = run(*client, options);
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(outcome.value->statusCode, 200);

    const QString uri = http.url("/ok");
    // The form goes out as application/x-www-form-urlencoded but is logged as JSON, with the
    // password masked and the harmless field left readable.
    EXPECT_TRUE(logged("Request => [POST " + uri +
                       "] headers[{Content-Type: "
                       "application/x-www-form-urlencoded, Authorization: ***}] "
                       "data[{\"grant_type\":\"password\",\"password\":\"***\"}]"))
        << qPrintable(loggedMessages().join('\n'));
    EXPECT_TRUE(logged("Request <= [POST " + uri + "] code[200] headers["));
    EXPECT_TRUE(logged("x-trace: abc"));
    // Searches all of the log, so a secret that escapes through any other line is caught as well.
    EXPECT_FALSE(logged("hunter2"));
    EXPECT_FALSE(logged("secret-token"));
}

TEST_F(HttpClientTest, ErrorStatusIsABadResponseFailureLoggedWithItsBody)
{
    auto client = HttpClientBuilder::instanceHttpClient(service<QNetworkAccessManager>(), {}, {});
    auto outcome = run(*client, request("GET", "/fail"));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->type(), HttpFailure::Type::BadResponse);
    // A failure with an error status still carries its response, unlike a time-out, which has
    // none.
    ASSERT_TRUE(outcome.failure->response().has_value());
    EXPECT_EQ(outcome.failure->response()->statusCode, 500);
    const QString uri = http.url("/fail");
    EXPECT_TRUE(logged("Request <= [GET " + uri + "] ERROR 500 headers[{}] [GET " + uri +
                       "] code[500] data[{\"detail\":\"broken\"}]"))
        << qPrintable(loggedMessages().join('\n'));
}

TEST_F(HttpClientTest, SilentServerBecomesATimeoutWithoutResponse)
{
    // The time-out is taken in when the client is built. The default can therefore be restored
    // right after that, before the request runs, and no later test inherits the 200 ms even if
    // this one fails halfway.
    HttpClientBuilder::setTimeout(std::chrono::milliseconds(200));
    auto client = HttpClientBuilder::instanceHttpClient(service<QNetworkAccessManager>(), {}, {});
    HttpClientBuilder::setTimeout(HttpClient::kDefaultTimeout);
    auto outcome = run(*client, request("GET", "/hang"));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->type(), HttpFailure::Type::Timeout);
    EXPECT_FALSE(outcome.failure->response().has_value());
    EXPECT_TRUE(logged("Request <= [GET " + http.url("/hang") +
                       "] headers[{}] Exception [HttpFailure] [timeout"))
        << qPrintable(loggedMessages().join('\n'));
}

// A byte every 50 ms keeps a 200 ms silence time-out from ever firing, and the whole body would
// take a minute: only the deadline ends the call.
TEST_F(HttpClientTest, TricklingAnswerFailsAtTheDeadlineAsATimeout)
{
    TricklingHttpServer trickling(std::chrono::milliseconds(50), 1200);
    HttpClientBuilder::setTimeout(std::chrono::milliseconds(200));
    // At one byte per 50 ms, about 12 of the 1200 bytes can arrive within the 600 ms.
    HttpClientBuilder::setDeadline(std::chrono::milliseconds(600));
    auto client = HttpClientBuilder::instanceHttpClient(service<QNetworkAccessManager>(), {}, {});
    HttpClientBuilder::setTimeout(HttpClient::kDefaultTimeout);
    HttpClientBuilder::setDeadline(HttpClient::kDefaultDeadline);
    HttpRequestOptions options;
    options.method = "GET";
    options.uri = QUrl(trickling.url("/api/v1/tasks/slow"));
    auto outcome = run(*client, options);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->type(), HttpFailure::Type::Timeout);
    // The part of the body that did arrive is not handed out as a response.
    EXPECT_FALSE(outcome.failure->response().has_value());
    // The two bounds together show that the call was cut in the middle: the body had begun and was
    // not finished.
    EXPECT_GT(trickling.bytesTrickled(), 0) << "the answer was under way";
    EXPECT_LT(trickling.bytesTrickled(), trickling.bodyBytes());
}

TEST_F(HttpClientTest, SlowRequestSettingDelaysMatchingAnswersOnly)
{
    // The pattern is written in capitals and the path in small letters, so the match has to ignore
    // case.
    CompactLogInterceptor::setSlowRequests("OK", std::chrono::milliseconds(150));
    auto client = HttpClientBuilder::instanceHttpClient(service<QNetworkAccessManager>(), {}, {});
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(run(*client, request("GET", "/ok")).value.has_value());
    EXPECT_GE(timer.elapsed(), 150);
    const QStringList messages = loggedMessages();
    // QStringList::indexOf() wants the expression to match the whole line, hence the leading .*
    // here and the trailing one below.
    const auto slowLine = messages.indexOf(QRegularExpression(".*Запрос замедлен!$"));
    const auto answerLine =
        messages.indexOf(QRegularExpression("^Request <= \\[GET .*/ok\\] code.*"));
    // A missing line has index -1, which would pass the comparison below as the smaller number, so
    // its presence is asserted first.
    ASSERT_GE(slowLine, 0);
    EXPECT_LT(slowLine, answerLine);

    run(*client, request("GET", "/fail"));
    EXPECT_EQ(loggedMessages().filter("Запрос замедлен!").size(), 1) << "failures are not slowed";
}

TEST_F(HttpClientTest, ErrorStepMayAnswerInsteadOfFailing)
{
    // An error step may return a response in place of a failure. The client must then hand it to
    // the caller as a normal answer, without throwing.
    struct Rescue : HttpInterceptor
    {
        QCoro::Task<ErrorOutcome> onError(HttpFailure failure) override
        {
            HttpResponse answer;
            // A status that the server does not send, so finding it in the outcome proves that the
            // answer came from this step.
            answer.statusCode = 299;
            answer.request = failure.request();
            co_return answer;
        }
    };
    // The second argument configures the client while it is being built, so the extra interceptor
    // is in the chain before the first request.
    auto client = HttpClientBuilder::instanceHttpClient(
        service<QNetworkAccessManager>(),
        [](HttpClient &c) { c.addInterceptor(std::make_shared<Rescue>()); }, {});
    auto outcome = run(*client, request("GET", "/fail"));
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(outcome.value->statusCode, 299);
}

// One body and the log text expected for it; the name only labels the row.
struct BodyCase
{
    const char *name;
    QByteArray body;
    QString logged;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// dumping kilobytes of body.
void PrintTo(const BodyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResponseBodyTextTest : public ::testing::TestWithParam<BodyCase>
{};

TEST_P(ResponseBodyTextTest, TextShowsWithItsSecretsMaskedAndAnythingElseAsItsSize)
{
    // With 1023 letters in front, the first two-byte letter takes bytes 1024 and 1025, so a probe
    // of 1024 bytes ends inside it and must still call the body text. One bad byte after 1500 good
    // ones makes the whole body binary, and the size counts everything: 1500 + 1 = 1501.
    EXPECT_EQ(HttpLogText::responseBody(GetParam().body), GetParam().logged);
}

// A letter of two bytes cut by the first kilobyte's end; binary bytes only after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseBodyTextTest,
    ::testing::Values(BodyCase{"json", R"({"token": "abc", "name": "Кафе"})",
                               QStringLiteral(R"({"token": "***", "name": "Кафе"})")},
                      BodyCase{"letter across the probe", QByteArray(1023, 'a') + "жж",
                               QString(1023, 'a') + QStringLiteral("жж")},
                      BodyCase{"picture", QByteArray("\xff\xd8\xff\xe0") + QByteArray(5000, 'x'),
                               QStringLiteral("<двоичные данные: 5004 байт>")},
                      BodyCase{"binary after the probe", QByteArray(1500, 'a') + "\xff",
                               QStringLiteral("<двоичные данные: 1501 байт>")}));
