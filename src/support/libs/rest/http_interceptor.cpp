/*
 * Supplies the pass-through steps and makes queued interceptors handle failures one by one.
 */
#include "http_interceptor.h"

QCoro::Task<HttpRequestOptions> HttpInterceptor::onRequest(HttpRequestOptions request)
{
    co_return request;
}

QCoro::Task<HttpResponse> HttpInterceptor::onResponse(HttpResponse response)
{
    co_return response;
}

QCoro::Task<ErrorOutcome> HttpInterceptor::onError(HttpFailure failure)
{
    co_return failure;
}

QCoro::Task<ErrorOutcome> QueuedHttpInterceptor::onError(HttpFailure failure)
{
    co_await m_queue.lock();
    AsyncMutex::Guard guard(m_queue);
    // Awaiting here keeps the guard alive until the handler has finished.
    co_return co_await onQueuedError(std::move(failure));
}
