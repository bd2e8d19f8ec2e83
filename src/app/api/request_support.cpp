/*
 * Gives the Request template its texts, failure reports and error alert, as free functions that
 * keep no state of their own. Request reads the connection and fallback texts in its constructor,
 * so those stay in the language of that moment, while the mapper and the refused-login text ask
 * the source when an error is handled.
 */
#include "app/api/refresh_token_interceptor.h"
#include "app/app_translates.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "request.h"
#include "support/libs/error_reporting/error_reporter.h"

RequestExceptionMapper RequestSupport::mapper(TextsSource texts)
{
    return RequestExceptionMapper(
        [texts = std::move(texts)] { return texts().text(AppTranslates::errorUnknown.name()); });
}

QString RequestSupport::connectionErrorText(const TextsSource &texts)
{
    return texts().text(AppTranslates::errorConnection.name());
}

QString RequestSupport::fallbackErrorText(const TextsSource &texts)
{
    return texts().text(AppTranslates::errorUnknown.name());
}

QString RequestSupport::authErrorText(const TextsSource &texts)
{
    return texts().text(AppTranslates::authErrorTitle.name());
}

FailedRequestInterceptor RequestSupport::failedRequestReporter(ErrorReporter &reporter)
{
    return FailedRequestInterceptor(reporter, FailedRequestInterceptor::BodyLevel::Small,
                                    FailedRequestInterceptor::BodyLevel::Small);
}

// Network and internal errors come through here; API failures go to the FailedRequestInterceptor
// instead.
void RequestSupport::reportToTracker(ErrorReporter &reporter, const AnyError &error)
{
    ErrorEvent event;
    event.exceptionType = error.typeName;
    event.message = error.text;
    event.stackTrace = error.stackTrace;
    reporter.captureEvent(std::move(event));
}

bool RequestSupport::isLoginRefused(const HttpFailure &failure)
{
    return RefreshTokenInterceptor::isLoginRefused(failure);
}

void RequestSupport::showErrorAlert(const WindowAlerts &alerts, const std::optional<QString> &text,
                                    const QString &debugMessage)
{
    if (!text)
        return;
    // An unset function, no window yet or a window without a context all end the same way: the
    // text is dropped without an error.
    AlertPresenter *window = alerts ? alerts() : nullptr;
    if (!window || !window->hasContext())
        return;
    AlertPresenter &presenter = *window;
    AlertSpec alertSpec;
    alertSpec.title = *text;
    alertSpec.isError = true;
    alertSpec.debugMessage = debugMessage;
    try {
        // The lambda captures nothing and takes parameters, because a suspended coroutine keeps
        // its parameters but not the captures of a temporary lambda. The presenter goes by
        // reference and must outlive the alert.
        launch([](AlertPresenter &p, AlertSpec s) -> QCoro::Task<> {
            co_await p.show(std::move(s));
        }(presenter, std::move(alertSpec)));
    } catch (...) {
        // Showing an alert never changes what the caller of a request sees.
    }
}
