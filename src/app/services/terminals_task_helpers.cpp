/*
 * Reads tasks from the terminal backend, polls one until it settles, and turns its result into an
 * error text. The wait is built on the single fetch, so a failed poll is just a missing answer.
 * The offline test relies on the extracted message, whatever JSON shape the result has.
 */
#include "terminals_task_helpers.h"

#include <QDeadlineTimer>
#include <qcoro/qcorotimer.h>

#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "log_values.h"
#include "support/libs/logger/logger_extension.h"

QCoro::Task<std::optional<TaskResponse>> TerminalsTaskHelpers::fetchTask(TaskBackend backend,
                                                                         QString taskId)
{
    Request<TaskResponse> request(
        backend.requests,
        [&client = backend.client, taskId]() -> QCoro::Task<TaskResponse> {
            return client.getTask(taskId);
        },
        true, false);
    const ResponseDetails<TaskResponse> details = co_await request.send();
    co_return details.response;
}

QCoro::Task<TaskResponse>
TerminalsTaskHelpers::waitForTaskSettlement(TaskBackend backend, TaskResponse task,
                                            std::chrono::milliseconds pollInterval,
                                            std::chrono::milliseconds maxWait)
{
    if (task.isCompleted() || task.isFailed())
        co_return task;
    // The count and the deadline both bound the wait. With the default interval and limit, an
    // expiration of 30 gives at most 30 polls, while 600 is cut off by the two-minute deadline.
    const qint64 polls = task.relativeExpiration() > 0 ? task.relativeExpiration() : kDefaultPolls;
    // Monotonic: a clock set back or forth must neither stretch nor cut the wait.
    const QDeadlineTimer deadline(maxWait);
    TaskResponse latest = task;
    for (qint64 i = 0; i < polls; ++i) {
        // Checked only before a sleep, so the wait can overrun the limit by one interval and one
        // request.
        if (deadline.hasExpired()) {
            logE(QStringLiteral("TerminalsTaskHelpers: ожидание задачи прервано по пределу "
                                "taskId[%1] пределСек[%2] опросов[%3] из[%4]")
                     .arg(task.id(), LogValues::seconds(maxWait))
                     .arg(i)
                     .arg(polls));
            break;
        }
        co_await QCoro::sleepFor(pollInterval);
        const std::optional<TaskResponse> answer = co_await fetchTask(backend, task.id());
        // A failed read uses up one of the polls but keeps the last known state.
        if (!answer)
            continue;
        if (answer->isCompleted() || answer->isFailed())
            co_return *answer;
        latest = *answer;
    }
    co_return latest;
}

bool TerminalsTaskHelpers::isTerminalOfflineFailure(const TaskResponse &task)
{
    if (!task.isFailed())
        return false;
    const std::optional<QString> message = extractTaskErrorMessage(task.result());
    // Matches in any letter case and anywhere in the text, including a result that was dumped
    // whole for want of a message.
    return message && message->toLower().contains(QStringLiteral("offline"));
}

std::optional<QString>
TerminalsTaskHelpers::extractTaskErrorMessage(const std::optional<nlohmann::ordered_json> &result)
{
    if (!result)
        return std::nullopt;
    // Taken directly, since dump() would wrap the text in JSON quotes.
    if (result->is_string())
        return QString::fromStdString(result->get<std::string>());
    // {"message": "x"} gives x, {"message": 5} gives 5 and {"message": null} gives nothing. An
    // object without that key falls through and is returned as its whole JSON text.
    if (result->is_object() && result->contains("message")) {
        const nlohmann::ordered_json &message = (*result)["message"];
        if (message.is_null())
            return std::nullopt;
        return message.is_string() ? QString::fromStdString(message.get<std::string>())
                                   : QString::fromStdString(message.dump());
    }
    return QString::fromStdString(result->dump());
}
