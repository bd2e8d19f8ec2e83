#include "http_client_builder.h"

#include <QNetworkAccessManager>

#include "compact_log_interceptor.h"
#include "support/registry/registry.h"

namespace {
std::chrono::milliseconds g_timeout = HttpClient::kDefaultTimeout;
}

void HttpClientBuilder::setTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

std::chrono::milliseconds HttpClientBuilder::timeout()
{
    return g_timeout;
}

std::shared_ptr<HttpClient>
HttpClientBuilder::instanceHttpClient(const ConfigureClient &configureClient,
                                      ConfigureRequest configureRequest, LogType logType)
{
    auto client = std::make_shared<HttpClient>(service<QNetworkAccessManager>());
    client->setTimeout(g_timeout);
    client->addInterceptor(
        std::make_shared<RequestConfigureInterceptor>(std::move(configureRequest)));
    if (logType == CompactLog)
        client->addInterceptor(std::make_shared<CompactLogInterceptor>());
    if (configureClient)
        configureClient(*client);
    return client;
}
