#pragma once

#include <QString>

#include "app/api/failed_request_interceptor.h"
#include "app/api/request_context.h"
#include "app/models/errors/api_unknown_error.h"
#include "support/libs/rest/request_base.h"

// What the application's request frame does beyond the mechanism: texts, reporting, the
// expired-login path and the error alert. Kept out of the template.
namespace RequestSupport {

RequestExceptionMapper mapper(TextsSource texts);
QString connectionErrorText(const TextsSource &texts);
QString fallbackErrorText(const TextsSource &texts);
QString authErrorText(const TextsSource &texts);
FailedRequestInterceptor failedRequestReporter(ErrorReporter &reporter);
void reportToTracker(ErrorReporter &reporter, const AnyError &error);
// The auth backend refused the screen's credentials while renewing the login for this request.
bool isLoginRefused(const HttpFailure &failure);
// Shows the error alert when the window has a live root and the text is present.
void showErrorAlert(const WindowAlerts &alerts, const std::optional<QString> &text,
                    const QString &debugMessage);

} // namespace RequestSupport

// The application's request: the frame plus error texts, failure reports, the expired-login
// handling and, unless switched off, default handlers that show an error alert.
template <class T>
class Request : public RequestBase<T>
{
public:
    Request(const RequestContext &context, typename RequestBase<T>::Call call,
            bool isAutoCatchTokenError = true, bool isShowDefaultErrors = true)
        : RequestBase<T>(context.tools, std::move(call), RequestSupport::mapper(context.texts))
        , m_reporter(context.reporter)
        , m_isAutoCatchTokenError(isAutoCatchTokenError)
        , m_texts(context.texts)
        , m_connectionErrorText(RequestSupport::connectionErrorText(m_texts))
        , m_fallbackErrorText(RequestSupport::fallbackErrorText(m_texts))
        , m_failedRequestReporter(RequestSupport::failedRequestReporter(context.reporter))
    {
        if (!isShowDefaultErrors)
            return;
        this->onErrorNetworkDefault([this](const AnyError &error) {
            m_debugMessage = error.text;
            this->displayError(m_connectionErrorText);
        });
        this->onErrorApiDefault([this](const RequestException &error) {
            m_debugMessage = error.toString();
            this->displayError(error.displayText());
        });
        this->onErrorUnhandledDefault([this](const AnyError &error) {
            m_debugMessage = error.text;
            this->displayError(m_fallbackErrorText);
        });
        this->setDisplayError([this, alerts = context.alerts](const std::optional<QString> &text) {
            RequestSupport::showErrorAlert(alerts, text, m_debugMessage);
        });
    }

    const QString &debugMessage() const { return m_debugMessage; }

protected:
    ResponseDetails<T> catchErrorApiResponse(const HttpFailure &failure) override
    {
        m_failedRequestReporter.onError(failure);
        // Staff learn of a refused login; the auth service logs in again by itself and the
        // pairing stays. A refresh that merely failed (auth backend down) shows nothing extra.
        if (m_isAutoCatchTokenError && failure.response()->statusCode == 401 &&
            RequestSupport::isLoginRefused(failure)) {
            this->hideProgress();
            this->displayError(RequestSupport::authErrorText(m_texts));
        }
        return RequestBase<T>::catchErrorApiResponse(failure);
    }

    ResponseDetails<T> catchErrorNetwork(const AnyError &error) override
    {
        RequestSupport::reportToTracker(m_reporter, error);
        return RequestBase<T>::catchErrorNetwork(error);
    }

    ResponseDetails<T> catchInternalError(const AnyError &error) override
    {
        RequestSupport::reportToTracker(m_reporter, error);
        return RequestBase<T>::catchInternalError(error);
    }

private:
    ErrorReporter &m_reporter;
    bool m_isAutoCatchTokenError;
    TextsSource m_texts;
    QString m_connectionErrorText;
    QString m_fallbackErrorText;
    FailedRequestInterceptor m_failedRequestReporter;
    QString m_debugMessage;
};

// Throws the failure a request ended with: its API error, else its network error, else its
// other error, else an ApiUnknownError with the fallback text.
template <class T>
[[noreturn]] void rethrowFailure(const ResponseDetails<T> &details, const QString &fallback)
{
    if (details.apiError)
        throw *details.apiError;
    for (const auto &error : {details.networkError, details.otherError}) {
        if (!error)
            continue;
        if (error->error)
            std::rethrow_exception(error->error);
        throw ApiUnknownError(error->text);
    }
    throw ApiUnknownError(fallback);
}
