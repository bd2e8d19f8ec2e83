/*
 * Sends the connect and task calls of a terminal's component to the backend and turns the answers
 * into models. Each call builds its options, joins the base URL with an escaped path, awaits the
 * shared HTTP client and decodes the body as a JSON object. An empty body or another kind of JSON
 * throws out of the awaited task, as a failed request does.
 */
#include "terminals_rest_client.h"

#include <nlohmann/json.hpp>

#include "backend_request_config.h"
#include "refresh_token_interceptor.h"
#include "rest_json.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"

namespace {

// Both ids are escaped on their own, so a slash inside one cannot add a path level: terminal "a/b"
// with component "k" gives "/api/v1/terminals/a%2Fb/components/k".
QString componentPath(const QString &terminalId, const QString &componentKey)
{
    return QStringLiteral("/api/v1/terminals/") + RestJson::segment(terminalId) +
           QStringLiteral("/components/") + RestJson::segment(componentKey);
}

} // namespace

TerminalsRestClient::TerminalsRestClient(const BackendAccess &access, QString baseUrl)
    : m_client(HttpClientBuilder::instanceHttpClient(
          access.network,
          [&access](HttpClient &client) {
              client.addInterceptor(std::make_shared<CompactLogInterceptor>());
              // Repeats after a 401 go through the interceptor's own retry client, not through
              // this one. It holds references to the token source and the reporter, which must
              // outlive this client.
              client.addInterceptor(std::make_shared<RefreshTokenInterceptor>(access));
          },
          BackendRequestConfig::requestConfigurer(access.tokens), HttpClientBuilder::NoLog))
    , m_baseUrl(std::move(baseUrl))
{}

QCoro::Task<ConnectResponse> TerminalsRestClient::sendConnect(QString componentKey,
                                                              ConnectData data, QString terminalId)
{
    HttpRequestOptions request;
    request.method = "PUT";
    request.uri = RestJson::join(m_baseUrl, componentPath(terminalId, componentKey) +
                                                QStringLiteral("/connect"));
    request.body = data.toJson();
    // The options are moved away here and must not be read afterwards.
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return ConnectResponse::fromJson(RestJson::decodeObject(response));
}

QCoro::Task<TaskResponse> TerminalsRestClient::sendTask(QString componentKey, TaskData data,
                                                        QString terminalId)
{
    HttpRequestOptions request;
    request.method = "POST";
    request.uri = RestJson::join(m_baseUrl, componentPath(terminalId, componentKey) +
                                                QStringLiteral("/tasks"));
    request.body = data.toJson();
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return TaskResponse::fromJson(RestJson::decodeObject(response));
}

QCoro::Task<TaskResponse> TerminalsRestClient::getTask(QString taskId)
{
    HttpRequestOptions request;
    request.method = "GET";
    // A task is addressed by its id alone, without the terminal or component that sendTask needs.
    request.uri =
        RestJson::join(m_baseUrl, QStringLiteral("/api/v1/tasks/") + RestJson::segment(taskId));
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return TaskResponse::fromJson(RestJson::decodeObject(response));
}
