#include "app/api/refresh_token_interceptor.h"
#include "app/app_translates.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "request.h"
#include "support/libs/error_reporting/error_reporter.h"

RequestExceptionMapper RequestSupport::mapper()
{
    return RequestExceptionMapper(
        [] { return service<Translate>().texts().text(AppTranslates::errorUnknown.name()); });
}

QString RequestSupport::connectionErrorText()
{
    return service<Translate>().texts().text(AppTranslates::errorConnection.name());
}

QString RequestSupport::fallbackErrorText()
{
    return service<Translate>().texts().text(AppTranslates::errorUnknown.name());
}

QString RequestSupport::authErrorText()
{
    return service<Translate>().texts().text(AppTranslates::authErrorTitle.name());
}

FailedRequestInterceptor RequestSupport::failedRequestReporter()
{
    return FailedRequestInterceptor(service<ErrorReporter>(),
                                    FailedRequestInterceptor::BodyLevel::Small,
                                    FailedRequestInterceptor::BodyLevel::Small);
}

void RequestSupport::reportToTracker(const AnyError &error)
{
    ErrorEvent event;
    event.exceptionType = error.typeName;
    event.message = error.text;
    event.stackTrace = error.stackTrace;
    service<ErrorReporter>().captureEvent(std::move(event));
}

bool RequestSupport::isLoginRefused(const HttpFailure &failure)
{
    return RefreshTokenInterceptor::isLoginRefused(failure);
}

void RequestSupport::showErrorAlert(const std::optional<QString> &text, const QString &debugMessage)
{
    Registry &registry = Registry::current();
    if (!text || !registry.isRegistered<AlertPresenter>())
        return;
    AlertPresenter &presenter = registry.get<AlertPresenter>();
    if (!presenter.hasContext())
        return;
    AlertSpec alertSpec;
    alertSpec.title = *text;
    alertSpec.isError = true;
    alertSpec.debugMessage = debugMessage;
    try {
        launch([](AlertPresenter &p, AlertSpec s) -> QCoro::Task<> {
            co_await p.show(std::move(s));
        }(presenter, std::move(alertSpec)));
    } catch (...) {
        // Showing an alert never changes what the caller of a request sees.
    }
}
