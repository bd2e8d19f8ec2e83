#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/models/auth_data.h"
#include "support/libs/rest/http_client.h"

// The auth backend: an OpenID Connect token endpoint.
class AuthRestClient
{
public:
    // An empty base URL means the deployment's default.
    AuthRestClient(QNetworkAccessManager &network, QString baseUrl);

    QCoro::Task<AuthData> getToken(QString password, QString realm, QString username);

private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
};
