#pragma once

#include <functional>

#include "http_interceptor.h"

using ConfigureRequest = std::function<void(HttpRequestOptions &)>;

// Lets the owner of a client adjust every request before it is sent (the login token).
class RequestConfigureInterceptor : public HttpInterceptor
{
public:
    explicit RequestConfigureInterceptor(ConfigureRequest configure);
    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions request) override;

private:
    ConfigureRequest m_configure;
};
