#pragma once

#include <memory>

#include "app/api/backend_request_config.h"
#include "app/api/failed_request_interceptor.h"
#include "support/libs/rest/http_client.h"

// Reacts to an expired login (401): gets a new token once and repeats the request through the
// retry client. Queued, so concurrent 401s make one token request; the later ones find a newer
// token than they carried and are simply repeated with it.
class RefreshTokenInterceptor : public QueuedHttpInterceptor
{
public:
    // Marks the 401 passed on after the auth backend refused the screen's credentials outright:
    // the request frame tells staff. An unreachable or failing auth backend is waited out, and
    // the next supervision tick tries again.
    static constexpr auto kLoginRefused = "loginRefused";

    // Repeats requests through a retry client of its own, made from `access`.
    explicit RefreshTokenInterceptor(const BackendAccess &access);

    static bool isLoginRefused(const HttpFailure &failure);

protected:
    QCoro::Task<ErrorOutcome> onQueuedError(HttpFailure failure) override;

private:
    QCoro::Task<ErrorOutcome> retry(HttpRequestOptions request);

    TokenSource &m_tokens;
    ErrorReporter &m_reporter;
    std::shared_ptr<HttpClient> m_retryClient;
    FailedRequestInterceptor m_failedRequestReporter;
};
