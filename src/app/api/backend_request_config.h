#pragma once

#include <memory>

#include "support/libs/rest/http_types.h"
#include "support/libs/rest/request_configure_interceptor.h"

class ErrorReporter;
class HttpClient;
class QNetworkAccessManager;
class TokenSource;

// What a client of the payload or terminal backend is built with.
struct BackendAccess
{
    QNetworkAccessManager &network;
    TokenSource &tokens;
    ErrorReporter &reporter;
};

// What the payload and terminal clients share: the login token on every request and the
// retry client the token refresh repeats requests through.
namespace BackendRequestConfig {

// Adds "Authorization: Bearer <token>" unless the request is marked "not_auth".
void configureRequest(const TokenSource &tokens, HttpRequestOptions &request);
// That step for a client's requests.
ConfigureRequest requestConfigurer(const TokenSource &tokens);

// A second client for the same backend: [configure, compact log].
std::shared_ptr<HttpClient> retryClient(const BackendAccess &access);

} // namespace BackendRequestConfig
