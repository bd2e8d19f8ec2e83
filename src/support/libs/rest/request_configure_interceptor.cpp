#include "request_configure_interceptor.h"

RequestConfigureInterceptor::RequestConfigureInterceptor(ConfigureRequest configure)
    : m_configure(std::move(configure))
{}

QCoro::Task<HttpRequestOptions> RequestConfigureInterceptor::onRequest(HttpRequestOptions request)
{
    if (m_configure)
        m_configure(request);
    co_return request;
}
