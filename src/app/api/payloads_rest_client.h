#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/models/payload/root_payload.h"
#include "support/libs/rest/http_client.h"

// The payload backend: turns a pairing code into a pairing payload.
class PayloadsRestClient
{
public:
    explicit PayloadsRestClient(QString baseUrl);

    QCoro::Task<RootPayload> getPayload(QString code);

private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
};
