/*
 * Logs each HTTP request, response and failure as one compact entry and hands the same object on.
 * Requests are marked "=>" and answers "<=", with the method and the encoded address in brackets.
 * A process-wide setting can also hold back responses whose address contains a given fragment.
 * Failures go through the direct logger, so the hiding list does not collapse them as it can the
 * other entries.
 */
#include "compact_log_interceptor.h"

#include <qcoro/qcorotimer.h>

#include "http_log_text.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/type_name.h"

namespace {

const QString kRequestTag = QStringLiteral("Request");
// Shared by all interceptors in the process; the delay applies only when the fragment is non-empty
// and the delay is above zero.
QString g_slowFragment;
std::chrono::milliseconds g_slowDelay{0};

QString methodAndUri(const HttpRequestOptions &request)
{
    return QString::fromLatin1(request.method) + QLatin1Char(' ') +
           request.uri.toString(QUrl::FullyEncoded);
}

} // namespace

// Replaces both values at once. They are read when a response arrives, so a change also affects
// requests already under way.
void CompactLogInterceptor::setSlowRequests(const QString &urlFragment,
                                            std::chrono::milliseconds delay)
{
    g_slowFragment = urlFragment;
    g_slowDelay = delay;
}

QString CompactLogInterceptor::slowRequestFragment()
{
    return g_slowFragment;
}

std::chrono::milliseconds CompactLogInterceptor::slowRequestDelay()
{
    return g_slowDelay;
}

QCoro::Task<HttpRequestOptions> CompactLogInterceptor::onRequest(HttpRequestOptions request)
{
    TaggedLogger::info(
        kRequestTag, QStringLiteral("=> [") + methodAndUri(request) + QStringLiteral("] headers[") +
                         HttpLogText::requestHeaders(request) + QStringLiteral("] data[") +
                         HttpLogText::requestBody(request) + QLatin1Char(']'));
    co_return request;
}

QCoro::Task<HttpResponse> CompactLogInterceptor::onResponse(HttpResponse response)
{
    const QString target = methodAndUri(response.request);
    const QString headers = HttpLogText::responseHeaders(response);
    // The fragment is matched without regard to case against the address in its default string
    // form, not the fully encoded form that is logged.
    if (!g_slowFragment.isEmpty() && g_slowDelay.count() > 0 &&
        response.request.uri.toString().toLower().contains(g_slowFragment.toLower())) {
        TaggedLogger::error(kRequestTag, QStringLiteral("!= [") + target +
                                             QStringLiteral("] headers[") + headers +
                                             QStringLiteral("] Запрос замедлен!"));
        // Suspends only this coroutine while the event loop goes on. Both the "<=" entry and the
        // return to the caller wait for it, so the log time of that entry includes the delay.
        co_await QCoro::sleepFor(g_slowDelay);
    }
    TaggedLogger::info(kRequestTag,
                       QStringLiteral("<= [") + target + QStringLiteral("] code[") +
                           QString::number(response.statusCode) + QStringLiteral("] headers[") +
                           headers + QStringLiteral("] data[") +
                           HttpLogText::responseBody(response.body) + QLatin1Char(']'));
    co_return response;
}

// A failure with a response is logged with its status and body, one without with the exception's
// type and text. The headers shown are the request's in both cases. The failure is then returned
// as the outcome, so logging does not turn it into a success.
QCoro::Task<ErrorOutcome> CompactLogInterceptor::onError(HttpFailure failure)
{
    const HttpRequestOptions &request = failure.request();
    const QString target = methodAndUri(request);
    const QString headers = HttpLogText::requestHeaders(request);
    // The entry names two addresses: the one of the failure's request and the one of the request
    // stored in the response.
    if (const auto &response = failure.response()) {
        const QString status = QString::number(response->statusCode);
        DirectLogger::error(QStringLiteral("Request <= [") + target + QStringLiteral("] ERROR ") +
                            status + QStringLiteral(" headers[") + headers + QStringLiteral("] [") +
                            methodAndUri(response->request) + QStringLiteral("] code[") + status +
                            QStringLiteral("] data[") + HttpLogText::responseBody(response->body) +
                            QLatin1Char(']'));
    } else {
        QString text = QString::fromUtf8(failure.what());
        // Flattens the text to keep the entry on one line. The pair must go first: "a\r\nb"
        // becomes "a, b", whereas replacing the line feed first would leave a stray carriage
        // return.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(", "))
            .replace(QLatin1Char('\n'), QStringLiteral(", "));
        DirectLogger::error(QStringLiteral("Request <= [") + target + QStringLiteral("] headers[") +
                            headers + QStringLiteral("] Exception [") + typeName(typeid(failure)) +
                            QStringLiteral("] [") + text + QLatin1Char(']'));
    }
    co_return failure;
}
