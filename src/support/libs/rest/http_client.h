#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "http_interceptor.h"

class QNetworkAccessManager;

// Sends requests over the shared network access manager through an ordered interceptor chain:
// request steps, the transfer, then response steps (status 2xx) or error steps.
class HttpClient
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(30);
    // The backends' bound on one exchange, however its bytes arrive.
    static constexpr std::chrono::milliseconds kDefaultDeadline = std::chrono::seconds(30);

    explicit HttpClient(QNetworkAccessManager &network);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    // An answer whose body grows past this many bytes is aborted and fails; 0 takes any size.
    void setMaxResponseBytes(qint64 bytes) { m_maxResponseBytes = bytes; }
    // Where a deadline starts counting: when the transfer begins, or once the request has left
    // the network manager's queue (it runs only a few connections per host at once, so a batch
    // of downloads queued together would otherwise time out the last ones while they wait).
    enum class DeadlineFrom { send, requestSent };

    // A transfer not finished within this time times out even while bytes still trickle in
    // (the time-out above only counts silence); 0 sets no such limit.
    void setDeadline(std::chrono::milliseconds deadline,
                     DeadlineFrom from = DeadlineFrom::requestSent)
    {
        m_deadline = deadline;
        m_deadlineFrom = from;
    }

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void insertInterceptor(size_t index, std::shared_ptr<HttpInterceptor> interceptor);
    const std::vector<std::shared_ptr<HttpInterceptor>> &interceptors() const
    {
        return m_interceptors;
    }

    // Completes with the answer of a 2xx status; throws HttpFailure otherwise.
    QCoro::Task<HttpResponse> send(HttpRequestOptions request);

private:
    QCoro::Task<HttpResponse> transfer(const HttpRequestOptions &request);

    QNetworkAccessManager &m_network;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    qint64 m_maxResponseBytes = 0;
    std::chrono::milliseconds m_deadline{0};
    DeadlineFrom m_deadlineFrom = DeadlineFrom::requestSent;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
};
