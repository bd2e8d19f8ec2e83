/*
 * Keeps one time-out and one deadline for the whole process and copies them into each client as it
 * is built. Changing them therefore affects later clients only.
 */
#include "http_client_builder.h"

#include <QNetworkAccessManager>

#include "compact_log_interceptor.h"

namespace {
std::chrono::milliseconds g_timeout = HttpClient::kDefaultTimeout;
std::chrono::milliseconds g_deadline = HttpClient::kDefaultDeadline;
} // namespace

void HttpClientBuilder::setTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

std::chrono::milliseconds HttpClientBuilder::timeout()
{
    return g_timeout;
}

void HttpClientBuilder::setDeadline(std::chrono::milliseconds deadline)
{
    g_deadline = deadline;
}

std::chrono::milliseconds HttpClientBuilder::deadline()
{
    return g_deadline;
}

std::shared_ptr<HttpClient>
HttpClientBuilder::instanceHttpClient(QNetworkAccessManager &network,
                                      const ConfigureClient &configureClient,
                                      ConfigureRequest configureRequest, LogType logType)
{
    auto client = std::make_shared<HttpClient>(network);
    client->setTimeout(g_timeout);
    // Counted from send, the deadline includes any wait in the network manager's queue, unlike the
    // default of setDeadline.
    client->setDeadline(g_deadline, HttpClient::DeadlineFrom::send);
    // Added before the log step so that the log sees the configured request.
    client->addInterceptor(
        std::make_shared<RequestConfigureInterceptor>(std::move(configureRequest)));
    if (logType == CompactLog)
        client->addInterceptor(std::make_shared<CompactLogInterceptor>());
    // Runs last, so it can override the time-outs set above or insert an interceptor ahead of the
    // two standard ones.
    if (configureClient)
        configureClient(*client);
    return client;
}
