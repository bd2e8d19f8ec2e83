#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/api/backend_request_config.h"
#include "app/models/payload/root_payload.h"
#include "support/libs/rest/http_client.h"

// The payload backend: turns a pairing code into a pairing payload.
class PayloadsRestClient
{
public:
    PayloadsRestClient(const BackendAccess &access, QString baseUrl);

    QCoro::Task<RootPayload> getPayload(QString code);

private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
};
