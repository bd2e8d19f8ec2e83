#pragma once

#include <chrono>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "app/api/request_context.h"
#include "app/models/tasks/task_response.h"
#include "support/libs/rest/response_details.h"

class TerminalsRestClient;

// Where tasks are read: the terminal backend and what its requests show and report to.
struct TaskBackend
{
    TerminalsRestClient &client;
    RequestContext requests;
};

// Following a task of the terminal backend until it settles, and reading how it ended.
class TerminalsTaskHelpers
{
public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};
    // Polls of a task whose answer names no relative expiration.
    static constexpr int kDefaultPolls = 60;
    // The longest wait for one task, whatever expiration the backend names: the link's
    // supervision waits on it meanwhile.
    static constexpr std::chrono::milliseconds kMaxWait = std::chrono::minutes(2);

    // The task's current state; absent on any failure (nothing is shown to the staff).
    static QCoro::Task<std::optional<TaskResponse>> fetchTask(TaskBackend backend, QString taskId);
    // Polls until the task completes or fails, at most its relative expiration times and for at
    // most `maxWait`; returns the latest known state, settled or not.
    static QCoro::Task<TaskResponse>
    waitForTaskSettlement(TaskBackend backend, TaskResponse task,
                          std::chrono::milliseconds pollInterval = kPollInterval,
                          std::chrono::milliseconds maxWait = kMaxWait);
    static bool isTerminalOfflineFailure(const TaskResponse &task);
    static std::optional<QString>
    extractTaskErrorMessage(const std::optional<nlohmann::ordered_json> &result);

    // What a failed request ended with, for log lines and the health metrics.
    template <class T>
    static QString failureText(const ResponseDetails<T> &details)
    {
        if (details.apiError)
            return details.apiError->toString();
        if (details.networkError)
            return details.networkError->text;
        if (details.otherError)
            return details.otherError->text;
        return QString();
    }
};
