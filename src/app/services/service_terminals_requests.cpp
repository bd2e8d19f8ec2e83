// The two calls of ServiceTerminals to the terminal backend: connect and subscribe.

#include <QElapsedTimer>

#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/models/connect/connect_data.h"
#include "app/models/errors/failed_subscribe_error.h"
#include "app/models/tasks/task_data.h"
#include "configs/config.h"
#include "service_app_context.h"
#include "service_connection_health.h"
#include "service_device.h"
#include "service_payloads.h"
#include "service_rabbit.h"
#include "service_terminal_connection.h"
#include "service_terminals.h"
#include "support/libs/logger/logger_extension.h"

namespace {
// Handed to rethrowFailure() by both calls, so a change here touches a failed subscribe POST as
// well as a failed connect.
const QString kFailedConnect = QStringLiteral("Failed terminals connect");

// Appends one attribute unless its value is empty, so an unknown value is left out of the request
// instead of being sent blank. Keys are read as Latin-1; values go out as UTF-8, which is what
// toStdString() yields.
void addAttribute(QList<Attribute> &attributes, const char *key, const QString &value)
{
    if (!value.isEmpty())
        attributes.append(Attribute(QString::fromLatin1(key), value.toStdString()));
}
} // namespace

// Gathers what the connect request says about this screen. With no device name and no root payload
// the list shrinks to Device.os and, when the terminal id is set, Device.DeviceGuid.
QCoro::Task<QList<Attribute>> ServiceTerminals::connectAttributes()
{
    QList<Attribute> attributes;
    addAttribute(attributes, "Device.os", QStringLiteral("windows"));
    const QString deviceName = co_await service<ServiceDevice>().getDeviceName();
    addAttribute(attributes, "Device.name", deviceName);
    logI(QStringLiteral("Connect: версия приложения недоступна, атрибут App.*.Version пропущен"));
    addAttribute(attributes, "Device.DeviceGuid", m_terminalId);
    // Looked up after the only co_await of this coroutine, so the reference is read to the end
    // without a suspension in which the payload could be replaced. Without a payload the
    // restaurant and terminal attributes are absent and the connect still goes ahead.
    if (const std::optional<RootPayload> &root = service<ServicePayloads>().rootPayload()) {
        const TerminalInfo &info = root->payload().terminalInfo();
        addAttribute(attributes, "Iiko.Restaurant.Address", info.restaurant().address());
        addAttribute(attributes, "Iiko.Restaurant.CompanyName", info.restaurant().companyName());
        addAttribute(attributes, "Iiko.Restaurant.Name", info.restaurant().name());
        addAttribute(attributes, "Iiko.Terminal.Name", info.terminal().name());
        addAttribute(attributes, "Iiko.Terminal.Group.Id", info.terminalGroup().id());
        addAttribute(attributes, "Iiko.Terminal.Group.Name", info.terminalGroup().name());
    }
    co_return attributes;
}

// Posts the connect, stores the answer and starts the broker listener with the settings that came
// in it. The caller gets the response only once startListen() has finished; a failure thrown there
// reaches the caller although the new data is already stored.
QCoro::Task<ConnectResponse> ServiceTerminals::sendConnect(ConnectOptions options)
{
    const ConnectData data(co_await connectAttributes());
    const QString terminalId = m_terminalId;
    const QString componentKey = service<Config>().componentKey();
    // The lambda holds copies, so it does not depend on members that may change while the request
    // is under way. It is no coroutine itself: it just returns the client's task.
    Request<ConnectResponse> request(
        [data, terminalId, componentKey]() -> QCoro::Task<ConnectResponse> {
            return service<TerminalsRestClient>().sendConnect(componentKey, data, terminalId);
        },
        true, options.isShowDefaultErrors);
    if (options.withProgressDialog)
        request.withProgressDialog();
    const ResponseDetails<ConnectResponse> details = co_await request.send();
    // Everything below dereferences the response, so rethrowFailure() has to leave by throwing.
    if (!details.response)
        rethrowFailure(details, kFailedConnect);
    setData(*details.response);
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    rabbit.markProvisionedByHttpConnect();
    co_await rabbit.startListen(details.response->rabbitMqConfig());
    co_return *details.response;
}

// Ends in one of three ways: nothing when there is no root payload to address the task with, an
// exception when the POST or the task fails, otherwise the completed task. Apart from the missing
// payload, no failure is returned as a value.
QCoro::Task<std::optional<TaskResponse>> ServiceTerminals::sendSubscribe(SubscribeOptions options)
{
    // A reference into the by-value parameter, which lives in the coroutine frame and so stays
    // valid across every co_await.
    const QString &source = options.source;
    const QString deviceName = co_await service<ServiceDevice>().getDeviceName();
    const std::optional<RootPayload> &root = service<ServicePayloads>().rootPayload();
    // Without the payload the plugin's address is unknown, so nothing is posted. The health
    // metrics still record an error, because the caller sees no exception.
    if (!root) {
        logE(
            QStringLiteral("sendSubscribe[%1] пропущен: pluginConnectionData == null").arg(source));
        service<ServiceConnectionHealth>().markSubscribeError(
            QStringLiteral("pluginConnectionData == null"), source);
        co_return std::nullopt;
    }
    // Copied out of the payload, because the awaits below could outlast what the reference points
    // to.
    const Connection connection = root->payload().connection();
    QElapsedTimer elapsed;
    elapsed.start();
    logI(QStringLiteral("sendSubscribe[%1] старт terminalIdПлагина[%2] componentПлагина[%3] "
                        "terminalIdЛокальный[%4]")
             .arg(source, connection.terminalId(), connection.componentName(), m_terminalId));
    // Two identities meet here: the task's content names this screen by its own terminal id and
    // component key, while sendTask() below addresses it to the plugin's component and terminal
    // taken from the connection. Swapping them would send the task to the wrong party.
    const TaskData data(TaskData::kMethodSubscribe, 60,
                        TaskPayload(m_terminalId, deviceName, service<Config>().componentKey()));
    Request<TaskResponse> request(
        [data, connection]() -> QCoro::Task<TaskResponse> {
            return service<TerminalsRestClient>().sendTask(connection.componentName(), data,
                                                           connection.terminalId());
        },
        true, options.isShowDefaultErrors);
    if (options.withProgressDialog)
        request.withProgressDialog();
    const ResponseDetails<TaskResponse> details = co_await request.send();
    if (!details.response) {
        const QString text = TerminalsTaskHelpers::failureText(details);
        // The failure text is filled in last, so a percent sign followed by a digit inside it is
        // not taken for a placeholder.
        logE(QStringLiteral("sendSubscribe[%1] ошибка запроса elapsedMs[%2] details[%3]")
                 .arg(source)
                 .arg(elapsed.elapsed())
                 .arg(text));
        service<ServiceConnectionHealth>().markSubscribeError(text, source);
        rethrowFailure(details, kFailedConnect);
    }
    const TaskResponse &created = *details.response;
    logI(QStringLiteral("sendSubscribe[%1] POST ответ taskId[%2] status[%3] elapsedMs[%4]")
             .arg(source, created.id())
             .arg(created.status())
             .arg(elapsed.elapsed()));
    // A successful POST only means that the task was created; its outcome is awaited in
    // settleSubscribe(), which gets the time already spent so that its log can give the total.
    co_return co_await settleSubscribe(created, options, elapsed.elapsed());
}

QCoro::Task<TaskResponse>
ServiceTerminals::settleSubscribe(TaskResponse created, SubscribeOptions options, qint64 startedMs)
{
    const QString &source = options.source;
    QElapsedTimer elapsed;
    elapsed.start();
    // Adds the polling time to that of the POST: 400 ms for the request and 3000 ms of polling are
    // logged as 3400.
    const auto totalMs = [&] { return startedMs + elapsed.elapsed(); };
    // Set before the two throws below that record their own health error, so the catch block does
    // not overwrite the specific text with a general one.
    bool settled = false;
    try {
        // May also return a task that is still open when the polls or the time run out, hence the
        // separate check for completion after the one for failure.
        const TaskResponse task =
            co_await TerminalsTaskHelpers::waitForTaskSettlement(created, m_taskPollInterval);
        logI(QStringLiteral("sendSubscribe[%1] итог taskId[%2] status[%3] totalMs[%4]")
                 .arg(source, task.id())
                 .arg(task.status())
                 .arg(totalMs()));
        const QString resultText =
            task.result() ? QString::fromStdString(task.result()->dump()) : QStringLiteral("null");
        if (task.isFailed()) {
            settled = true;
            logE(QStringLiteral("sendSubscribe[%1] задача Failed result[%2]")
                     .arg(source, resultText));
            service<ServiceConnectionHealth>().markSubscribeError(
                QStringLiteral("status[2] result[%1]").arg(resultText), source);
            throw FailedSubscribeError(
                TerminalsTaskHelpers::extractTaskErrorMessage(task.result()));
        }
        // Neither failed nor completed: the wait gave up first, which is treated as a failed
        // subscribe with the last known status.
        if (!task.isCompleted()) {
            settled = true;
            logE(QStringLiteral("sendSubscribe[%1] таймаут опроса статуса status[%2]")
                     .arg(source)
                     .arg(task.status()));
            service<ServiceConnectionHealth>().markSubscribeError(
                QStringLiteral("subscribe timeout status[%1]").arg(task.status()), source);
            throw FailedSubscribeError(QStringLiteral("Таймаут ожидания guest_screen_subscribe"));
        }
        service<ServiceConnectionHealth>().markSubscribeSuccess(source);
        service<ServiceTerminalConnection>().notifySubscribeSucceeded();
        // A caller can clear this option to leave the watch as it is.
        if (options.restartWatchOnSuccess)
            service<ServiceTerminalConnection>().startWatch();
        // A completed task may come without a result; the current context then stays untouched. A
        // result that is not an object, or that fromJson() rejects by throwing, ends in the catch
        // block below.
        if (task.result()) {
            if (!task.result()->is_object())
                throw std::runtime_error("subscribe result is not a JSON object");
            const AppContext context = AppContext::fromJson(*task.result());
            service<ServiceAppContext>().setContext(context);
            // orderOpened is optional, so the log tells three states apart: unknown, open and not
            // open.
            logI(QStringLiteral("sendSubscribe[%1] контекст применен terminalIdКонтекста[%2] "
                                "currentIikoScreen[%3] orderOpened[%4]")
                     .arg(source, context.terminalId().value_or(QStringLiteral("null")),
                          context.currentIikoScreen().value_or(QStringLiteral("null")),
                          context.orderOpened() ? (*context.orderOpened() ? QStringLiteral("true")
                                                                          : QStringLiteral("false"))
                                                : QStringLiteral("null")));
        }
        co_return task;
    } catch (const std::exception &e) {
        if (!settled) {
            logE(QStringLiteral("sendSubscribe[%1] ошибка обработки ответа").arg(source), e);
            service<ServiceConnectionHealth>().markSubscribeError(errorText(e), source);
        }
        // Rethrows the caught object itself, so callers can still catch FailedSubscribeError by
        // its own type.
        throw;
    }
}
