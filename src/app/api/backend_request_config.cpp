/*
 * Puts the current login token on outgoing requests and builds the plain client that repeats a
 * request after a token refresh.
 */
#include "backend_request_config.h"

#include "app/api/token_source.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"

void BackendRequestConfig::configureRequest(const TokenSource &tokens, HttpRequestOptions &request)
{
    if (request.extra.contains(QStringLiteral("not_auth")))
        return;
    if (const auto token = tokens.accessToken())
        request.setHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
}

ConfigureRequest BackendRequestConfig::requestConfigurer(const TokenSource &tokens)
{
    // Holds a reference, so the token source has to outlive the client; the token is looked up
    // anew at each call.
    return [&tokens](HttpRequestOptions &request) { configureRequest(tokens, request); };
}

std::shared_ptr<HttpClient> BackendRequestConfig::retryClient(const BackendAccess &access)
{
    return HttpClientBuilder::instanceHttpClient(
        access.network,
        [](HttpClient &client) {
            // No RefreshTokenInterceptor is added, so a 401 to the repeat starts no second
            // refresh.
            client.addInterceptor(std::make_shared<CompactLogInterceptor>());
        },
        requestConfigurer(access.tokens), HttpClientBuilder::NoLog);
}
