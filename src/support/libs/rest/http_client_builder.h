#pragma once

#include <functional>
#include <memory>

#include "http_client.h"
#include "request_configure_interceptor.h"

class QNetworkAccessManager;

// Builds every backend client the same way: shared time-outs, the configure step, the log
// step, then the client's own interceptors.
class HttpClientBuilder
{
public:
    enum LogType { NoLog = 1, CompactLog = 2 };

    using ConfigureClient = std::function<void(HttpClient &)>;

    static std::shared_ptr<HttpClient> instanceHttpClient(QNetworkAccessManager &network,
                                                          const ConfigureClient &configureClient,
                                                          ConfigureRequest configureRequest,
                                                          LogType logType = CompactLog);

    // Time-out for connecting, sending and receiving; tests shrink it.
    static void setTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds timeout();
    // The whole of one exchange, from its start: the time-out above restarts with every byte, so
    // a peer that trickles would hold a call forever. Tests shrink it.
    static void setDeadline(std::chrono::milliseconds deadline);
    static std::chrono::milliseconds deadline();
};
