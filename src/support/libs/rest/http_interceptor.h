#pragma once

#include <variant>

#include <qcoro/qcorotask.h>

#include "http_types.h"
#include "support/utils/async_mutex.h"

// The outcome of an error step: the failure to pass on, or an answer that replaces it.
using ErrorOutcome = std::variant<HttpFailure, HttpResponse>;

// One link of a client's chain. Each step passes its input on unchanged by default; a request
// step may throw an HttpFailure to fail the call.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions request);
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    virtual QCoro::Task<ErrorOutcome> onError(HttpFailure failure);
};

// Handles one failure at a time, in arrival order.
class QueuedHttpInterceptor : public HttpInterceptor
{
public:
    QCoro::Task<ErrorOutcome> onError(HttpFailure failure) final;

protected:
    virtual QCoro::Task<ErrorOutcome> onQueuedError(HttpFailure failure) = 0;

private:
    AsyncMutex m_queue;
};
