#pragma once

#include <chrono>

#include "http_interceptor.h"

// Writes one short log line per request, answer and failure, and can slow chosen answers
// down so that staff can see how the screen behaves on a slow backend.
class CompactLogInterceptor : public HttpInterceptor
{
public:
    // Answers whose URI contains the fragment (any case) are delayed; empty or 0 turns it off.
    static void setSlowRequests(const QString &urlFragment, std::chrono::milliseconds delay);
    static QString slowRequestFragment();
    static std::chrono::milliseconds slowRequestDelay();

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions request) override;
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<ErrorOutcome> onError(HttpFailure failure) override;
};
