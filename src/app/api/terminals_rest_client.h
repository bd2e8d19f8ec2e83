/*
 * Declares the coroutine client for connecting a component and for creating and reading tasks; one
 * HTTP client and one base URL serve its three calls.
 */
#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "app/api/backend_request_config.h"
#include "app/models/connect/connect_data.h"
#include "app/models/connect/connect_response.h"
#include "app/models/tasks/task_data.h"
#include "app/models/tasks/task_response.h"
#include "support/libs/rest/http_client.h"

// The terminal backend: registers the screen with its terminal and carries tasks to the
// terminal's plugin.
class TerminalsRestClient
{
public:
    TerminalsRestClient(const BackendAccess &access, QString baseUrl);

    // Arguments are taken by value, so the coroutine owns them while it is suspended and callers
    // may pass temporaries.
    QCoro::Task<ConnectResponse> sendConnect(QString componentKey, ConnectData data,
                                             QString terminalId);
    QCoro::Task<TaskResponse> sendTask(QString componentKey, TaskData data, QString terminalId);
    QCoro::Task<TaskResponse> getTask(QString taskId);

private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
};
