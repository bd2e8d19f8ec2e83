#include "backend_request_config.h"

#include "app/api/token_source.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"
#include "support/registry/registry.h"

void BackendRequestConfig::configureRequest(HttpRequestOptions &request)
{
    if (request.extra.contains(QStringLiteral("not_auth")))
        return;
    if (const auto token = service<TokenSource>().accessToken())
        request.setHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
}

std::shared_ptr<HttpClient> BackendRequestConfig::retryClient()
{
    return HttpClientBuilder::instanceHttpClient(
        [](HttpClient &client) {
            client.addInterceptor(std::make_shared<CompactLogInterceptor>());
        },
        configureRequest, HttpClientBuilder::NoLog);
}
