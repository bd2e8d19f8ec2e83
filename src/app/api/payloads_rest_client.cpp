/*
 * Fetches the payload for a code with one GET and reads the JSON object in the answer into a
 * RootPayload.
 */
#include "payloads_rest_client.h"

#include "backend_request_config.h"
#include "refresh_token_interceptor.h"
#include "rest_json.h"
#include "support/libs/rest/http_client_builder.h"

// The request configurer keeps a reference to access.tokens, so the token source has to outlive
// this client.
PayloadsRestClient::PayloadsRestClient(const BackendAccess &access, QString baseUrl)
    : m_client(HttpClientBuilder::instanceHttpClient(
          access.network,
          [&access](HttpClient &client) {
              // The refresh runs first, so a repeated request's answer is all the chain sees.
              client.insertInterceptor(0, std::make_shared<RefreshTokenInterceptor>(access));
          },
          BackendRequestConfig::requestConfigurer(access.tokens), HttpClientBuilder::CompactLog))
    , m_baseUrl(std::move(baseUrl))
{}

QCoro::Task<RootPayload> PayloadsRestClient::getPayload(QString code)
{
    HttpRequestOptions request;
    request.method = "GET";
    request.uri =
        RestJson::join(m_baseUrl, QStringLiteral("/api/v1/payload/") + RestJson::segment(code));
    // A 401 is handled inside send: the interceptor may renew the token and repeat the request
    // before an answer arrives here.
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return RootPayload::fromJson(RestJson::decodeObject(response));
}
