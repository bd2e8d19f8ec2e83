/*
 * Exchanges a user name and password for tokens: getToken posts them as a form, and the JSON
 * object in the answer becomes AuthData.
 */
#include "auth_rest_client.h"

#include "rest_json.h"
#include "support/libs/rest/http_client_builder.h"

// No request configurer is passed, so no bearer token is added here: this is the call that obtains
// one.
AuthRestClient::AuthRestClient(QNetworkAccessManager &network, QString baseUrl)
    : m_client(
          HttpClientBuilder::instanceHttpClient(network, {}, {}, HttpClientBuilder::CompactLog))
    , m_baseUrl(std::move(baseUrl))
{}

// Taken by value, the parameters live in the coroutine and stay valid across co_await.
QCoro::Task<AuthData> AuthRestClient::getToken(QString password, QString realm, QString username)
{
    HttpRequestOptions request;
    request.method = "POST";
    request.uri = RestJson::join(m_baseUrl, QStringLiteral("/realms/") + RestJson::segment(realm) +
                                                QStringLiteral("/protocol/openid-connect/token"));
    request.body = FormBody{{QStringLiteral("grant_type"), QStringLiteral("password")},
                            {QStringLiteral("client_id"), QStringLiteral("services-cli")},
                            {QStringLiteral("username"), username},
                            {QStringLiteral("password"), password}};
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return AuthData::fromJson(RestJson::decodeObject(response));
}
