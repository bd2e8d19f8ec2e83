#pragma once

#include <memory>

#include "support/libs/rest/http_types.h"

class HttpClient;

// What the payload and terminal clients share: the login token on every request and the
// retry client the token refresh repeats requests through.
namespace BackendRequestConfig {

// Adds "Authorization: Bearer <token>" unless the request is marked "not_auth".
void configureRequest(HttpRequestOptions &request);

// A second client for the same backend: [configure, compact log].
std::shared_ptr<HttpClient> retryClient();

} // namespace BackendRequestConfig
