#include <QTimer>
#include <qcoro/qcorotimer.h>

#include "support/libs/rest/request_base.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"

namespace {

HttpResponse answer(int status, const QByteArray &body)
{
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    return response;
}

HttpFailure badResponse(int status, const QByteArray &body)
{
    return HttpFailure(HttpFailure::Type::BadResponse, {}, "bad", answer(status, body));
}

RequestExceptionMapper mapper()
{
    return RequestExceptionMapper([] { return QStringLiteral("Что-то пошло не так"); });
}

RequestTools tools()
{
    return {service<ToolsFlushbar>(), service<ToolsProgressIndicator>()};
}

QCoro::Task<int> answerNow(int value)
{
    co_return value;
}

class RequestBaseTest : public RegistryTest
{
protected:
    // A request whose callbacks write what they see, in order, into `calls`.
    std::unique_ptr<RequestBase<int>> recorded(RequestBase<int>::Call call)
    {
        auto request = std::make_unique<RequestBase<int>>(tools(), std::move(call), mapper());
        request->onResponse([this](int v) { calls << QString("response %1").arg(v); });
        request->onErrorApi(
            [this](const RequestException &e) { calls << "404 " + e.displayText(); }, 404);
        request->onErrorApiDefault([this](const RequestException &e) {
            calls << QString("api %1 %2").arg(e.response().statusCode).arg(e.displayText());
        });
        request->onErrorNetworkDefault([this](const AnyError &e) { calls << "network " + e.text; });
        request->onErrorUnhandledDefault(
            [this](const AnyError &e) { calls << "unhandled " + e.text; });
        request->onFinishWithError(
            [this](const ResponseDetails<int> &) { calls << "finish error"; });
        request->onFinish([this](const ResponseDetails<int> &) { calls << "finish"; });
        return request;
    }

    QStringList calls;
};

} // namespace

TEST_F(RequestBaseTest, SuccessRunsResponseThenFinish)
{
    auto request = recorded([]() -> QCoro::Task<int> { co_return 7; });
    const auto details = runToEnd(request->send());
    EXPECT_FALSE(details.isError);
    EXPECT_EQ(details.response, 7);
    EXPECT_EQ(calls, (QStringList{"response 7", "finish"}));
}

TEST_F(RequestBaseTest, SpecificStatusExecutorWinsOverTheDefault)
{
    auto request = recorded([]() -> QCoro::Task<int> {
        throw badResponse(404, R"({"detail":"Код не найден"})");
        co_return 0;
    });
    const auto details = runToEnd(request->send());
    ASSERT_TRUE(details.apiError.has_value());
    EXPECT_EQ(calls, (QStringList{"404 Код не найден", "finish error", "finish"}));
}

TEST_F(RequestBaseTest, OtherStatusesReachTheDefaultApiHandler)
{
    auto request = recorded([]() -> QCoro::Task<int> {
        throw badResponse(500, R"({"error":"  ","detail":"db down"})");
        co_return 0;
    });
    runToEnd(request->send());
    EXPECT_EQ(calls, (QStringList{"api 500 db down", "finish error", "finish"}));
}

TEST_F(RequestBaseTest, FailureWithoutAnswerIsANetworkError)
{
    auto request = recorded([]() -> QCoro::Task<int> {
        throw HttpFailure(HttpFailure::Type::Timeout, {}, "Operation canceled");
        co_return 0;
    });
    const auto details = runToEnd(request->send());
    ASSERT_TRUE(details.networkError.has_value());
    EXPECT_EQ(calls, (QStringList{"network HttpFailure: timeout: Operation canceled",
                                  "finish error", "finish"}));
}

TEST_F(RequestBaseTest, DecodingFailureIsANetworkErrorToo)
{
    auto request = recorded([]() -> QCoro::Task<int> {
        throw std::runtime_error("not a JSON object");
        co_return 0;
    });
    EXPECT_TRUE(runToEnd(request->send()).networkError.has_value());
}

TEST_F(RequestBaseTest, ApiErrorNobodyAcceptsFallsToTheUnhandledExecutors)
{
    RequestBase<int> request(
        tools(),
        []() -> QCoro::Task<int> {
            throw badResponse(500, "plain text");
            co_return 0;
        },
        mapper());
    std::optional<int> status;
    request.onErrorUnhandledDefault([&](const AnyError &e) {
        if (auto api = e.as<RequestException>())
            status = api->response().statusCode;
    });
    runToEnd(request.send());
    EXPECT_EQ(status, 500);
}

TEST_F(RequestBaseTest, CancelledRequestReturnsWasSkipAndRunsNoCallback)
{
    auto request = recorded([]() -> QCoro::Task<int> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_return 1;
    });
    request->withProgressDialog();
    service<ToolsProgressIndicator>().setHostReady(true);
    QTimer::singleShot(10, [] { service<ToolsProgressIndicator>().cancel(); });
    const auto details = runToEnd(request->send());
    EXPECT_TRUE(details.isError);
    ASSERT_TRUE(details.otherError.has_value());
    EXPECT_EQ(details.otherError->text, "Was Skip");
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(", "));
    EXPECT_TRUE(waitFor([] { return !service<ToolsProgressIndicator>().isShown(); }));
}

TEST_F(RequestBaseTest, ProgressShowsWhileTheCallRunsAndHidesAfter)
{
    service<ToolsProgressIndicator>().setHostReady(true);
    bool shownDuringCall = false;
    RequestBase<int> request(
        tools(),
        [&shownDuringCall] {
            shownDuringCall = service<ToolsProgressIndicator>().isShown();
            return answerNow(1);
        },
        mapper());
    request.withProgressDialog();
    runToEnd(request.send());
    EXPECT_TRUE(shownDuringCall);
    EXPECT_TRUE(waitFor([] { return !service<ToolsProgressIndicator>().isShown(); }));
}

TEST(RequestExceptionMapper, KeyAndMessageFromTheBody)
{
    // Nested deeper than the parser takes: the body is kept as text, never written out again
    // (which would recurse once per level).
    const QByteArray nested = QByteArray(200000, '[') + QByteArray(200000, ']');
    const struct
    {
        QByteArray body;
        std::optional<QString> key;
        QString message;
    } cases[] = {
        {R"({"error_code":"CODE_NOT_FOUND","detail":"Нет кода"})", "CODE_NOT_FOUND", "Нет кода"},
        {R"({"error":"Ошибка","detail":"ignored"})", R"({"error":"Ошибка","detail":"ignored"})",
         "Ошибка"},
        {R"({"error_code":null,"error":""})", std::nullopt, "Что-то пошло не так"},
        {"gateway exploded", "gateway exploded", "Что-то пошло не так"},
        {"", std::nullopt, "Что-то пошло не так"},
        {nested, QString::fromLatin1(nested), "Что-то пошло не так"},
        {R"({"error_code":)" + nested + "}",
         R"({"error_code":)" + QString::fromLatin1(nested) + "}", "Что-то пошло не так"},
    };
    for (const auto &c : cases) {
        const RequestException e = mapper().instanceException(answer(502, c.body));
        EXPECT_EQ(e.key(), c.key) << c.body.constData();
        EXPECT_EQ(e.displayText(), c.message) << c.body.constData();
    }
    EXPECT_EQ(
        mapper().instanceException(answer(400, R"({"error_code":"X","error":"Y"})")).toString(),
        "RequestException displayText[Y] key[X]");
}
