/*
 * Recovers from a 401 by repeating the request with a newer token. onQueuedError first lets
 * unrelated failures through, then tries a token that has changed meanwhile, then a refresh, and
 * at last sorts the refresh error. Repeats go through a separate client without this interceptor,
 * so one failure causes at most one repeat and no loop. A refused login is marked on the returned
 * failure, where isLoginRefused finds it.
 */
#include "refresh_token_interceptor.h"

#include "app/api/token_source.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/rest/request_exception.h"

namespace {

const QString kAuthorization = QStringLiteral("Authorization");

std::optional<QString> bearer(const std::optional<QString> &token)
{
    return token ? std::optional<QString>(QStringLiteral("Bearer ") + *token) : std::nullopt;
}

bool isTrue(const QVariantMap &extra, const char *key)
{
    return extra.value(QString::fromLatin1(key)).toBool();
}

// The token endpoint's answers that say the credentials themselves are wrong ("invalid_grant",
// unknown client): anything else (no answer, time-out, 5xx) may pass.
bool refusesCredentials(int status)
{
    return status == 400 || status == 401;
}

// Copies the failure with a flag added to its request's extra; type, message and response stay the
// same.
HttpFailure markedLoginRefused(const HttpFailure &failure)
{
    HttpRequestOptions request = failure.request();
    request.extra.insert(QString::fromLatin1(RefreshTokenInterceptor::kLoginRefused), true);
    return HttpFailure(failure.type(), std::move(request), failure.message(), failure.response());
}

} // namespace

// These levels leave the request's body out of a report and keep the answer's body whatever its
// size.
RefreshTokenInterceptor::RefreshTokenInterceptor(const BackendAccess &access)
    : m_tokens(access.tokens)
    , m_reporter(access.reporter)
    , m_retryClient(BackendRequestConfig::retryClient(access))
    , m_failedRequestReporter(access.reporter, FailedRequestInterceptor::BodyLevel::Never,
                              FailedRequestInterceptor::BodyLevel::Always)
{}

// An HTTP failure of the repeat becomes the outcome in place of the first failure; other
// exceptions pass on to the caller.
QCoro::Task<ErrorOutcome> RefreshTokenInterceptor::retry(HttpRequestOptions request)
{
    try {
        co_return co_await m_retryClient->send(std::move(request));
    } catch (const HttpFailure &failure) {
        co_return failure;
    }
}

QCoro::Task<ErrorOutcome> RefreshTokenInterceptor::onQueuedError(HttpFailure failure)
{
    HttpRequestOptions request = failure.request();
    // Only an answered 401 goes on; a time-out without a response leaves here unchanged, as do
    // requests marked public or ignoreTokenError.
    if (isTrue(request.extra, "public") || isTrue(request.extra, "ignoreTokenError") ||
        !failure.response() || failure.response()->statusCode != 401)
        co_return failure;

    const QString uri = request.uri.toString();
    DirectLogger::debug(QStringLiteral("[RefreshTokenInterceptor] on error ") + uri);
    const std::optional<QString> current = bearer(m_tokens.accessToken());
    // Suppose the request went out with token A and the source now holds B: the 401 concerns A, so
    // B is tried without asking for a new one.
    if (current && request.header(kAuthorization) != current) {
        DirectLogger::debug(
            QStringLiteral("[RefreshTokenInterceptor] Repeat request on error, because token "
                           "changed ") +
            uri);
        request.setHeader(kAuthorization, *current);
        co_return co_await retry(std::move(request));
    }
    // A forgotten token means a fresh login, unless a refusal is being waited out: then only the
    // auth service's own paced logins ask the auth backend.
    if (!m_tokens.authData() && m_tokens.isReloginPending())
        co_return failure;

    DirectLogger::debug(QStringLiteral("[RefreshTokenInterceptor] Try refresh token on error ") +
                        uri);
    // The exception is stored because co_await is not allowed inside a catch handler, and the
    // steps after a failed refresh still need it.
    std::exception_ptr refreshFailure;
    try {
        const AuthData fresh = co_await m_tokens.getNewToken(false);
        request.setHeader(kAuthorization, QStringLiteral("Bearer ") + fresh.accessToken());
        DirectLogger::debug(
            QStringLiteral("[RefreshTokenInterceptor] Repeat request after refresh token ") + uri);
    } catch (...) {
        refreshFailure = std::current_exception();
    }
    if (!refreshFailure)
        co_return co_await retry(std::move(request));

    DirectLogger::debug(QStringLiteral("[RefreshTokenInterceptor] Failed refresh token"),
                        QString::fromUtf8(failure.what()));
    // The coroutine may have been suspended during getNewToken, so another token may have been
    // stored in the meantime.
    const std::optional<QString> held = bearer(m_tokens.accessToken());
    if (held && request.header(kAuthorization) != held) {
        DirectLogger::debug(QStringLiteral("[RefreshTokenInterceptor] Repeat request on error "
                                           "after failed refresh, because token changed ") +
                            uri);
        request.setHeader(kAuthorization, *held);
        co_return co_await retry(std::move(request));
    }
    DirectLogger::debug(QStringLiteral("[RefreshTokenInterceptor] Failed refresh token ") + uri);
    std::optional<int> refreshStatus;
    // Rethrown to sort it by type. The first matching handler runs, so the two that know a status
    // stand before the general one; they report the original 401, not the refresh error.
    try {
        std::rethrow_exception(refreshFailure);
    } catch (const RequestException &api) {
        refreshStatus = api.response().statusCode;
        m_failedRequestReporter.onError(failure);
    } catch (const HttpFailure &http) {
        if (http.response())
            refreshStatus = http.response()->statusCode;
        m_failedRequestReporter.onError(failure);
    } catch (const std::exception &other) {
        m_reporter.captureException(other);
    } catch (...) {
    }
    // With 400 or 401 the token source is told of the refusal and the failure is marked. With 422
    // or 404 clear() is called and the failure goes back unmarked. Without a status, for example
    // after a time-out, neither happens.
    if (refreshStatus && refusesCredentials(*refreshStatus)) {
        m_tokens.onLoginRefused();
        co_return markedLoginRefused(failure);
    }
    if (refreshStatus && (*refreshStatus == 422 || *refreshStatus == 404))
        m_tokens.clear();
    co_return failure;
}

bool RefreshTokenInterceptor::isLoginRefused(const HttpFailure &failure)
{
    return isTrue(failure.request().extra, kLoginRefused);
}
