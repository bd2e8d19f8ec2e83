/*
 * Holds the screen's registration with the terminal backend and brings it up to date with two
 * network calls. A connect sends the screen's attributes, keeps the answer and starts the broker
 * listener from it; a subscribe sends a task to the POS plugin, waits for it to settle and may
 * show the context it returns. The connect answer is split over three places: whole in memory,
 * without its secrets in the plain settings, and its PIN in the credential store. init() has to
 * finish before either call, because both send the terminal id it loads. Each subscribe outcome is
 * also reported to the connection health service.
 */
#include "service_terminals.h"

#include <QElapsedTimer>
#include <QUuid>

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
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

namespace {
// Passed to rethrowFailure by both sendConnect and sendSubscribe, so a failed subscribe request
// carries this text too.
const QString kFailedConnect = QStringLiteral("Failed terminals connect");
// Why a subscribe's snapshot is not shown: the broker brought a context while the task was open.
const QString kReasonBrokerNewer = QStringLiteral("контекст_по_брокеру");

// An empty value adds nothing, so the backend sees a missing attribute and not an attribute with
// an empty string.
void addAttribute(QList<Attribute> &attributes, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        attributes.append(Attribute(key, value.toStdString()));
}
} // namespace

ServiceTerminals::ServiceTerminals(Collaborators collaborators,
                                   std::chrono::milliseconds taskPollInterval,
                                   std::chrono::milliseconds taskMaxWait)
    : m_with(std::move(collaborators))
    , m_taskPollInterval(taskPollInterval)
    , m_taskMaxWait(taskMaxWait)
{}

// Restores the answer first, then its PIN, then the terminal id. An answer read back from text
// written by storedText has an empty broker password, so it can tell that the screen was connected
// but cannot open the listener; that takes the answer of a new sendConnect.
QCoro::Task<> ServiceTerminals::init()
{
    ToolsStorage &storage = m_with.storage;
    if (const std::optional<QString> stored = storage.getStringNullable(keyStorage)) {
        try {
            m_connectData = ConnectResponse::fromJson(JsonParser::parse(stored->toStdString()));
        } catch (const std::exception &e) {
            // Only setData writes this key: a text that does not read was changed from
            // outside. Dropping it makes the next check connect again.
            logE(QStringLiteral("ServiceTerminals: сохранённый ответ connect не читается"), e);
            storage.remove(keyStorage);
        }
    }
    if (m_connectData) {
        const std::optional<TerminalConfigData> &data = m_connectData->config().data();
        if (data && data->settingsPin()) {
            // Stored by an earlier version in the plain settings: moved to the credential store.
            storeSettingsPin(m_connectData);
            // Rewrites the plain text at once, since the old one would otherwise keep the PIN
            // until the next setData. The copy in memory still has it, so no read from the
            // credential store is needed on this path.
            storage.putString(keyStorage, storedText(*m_connectData));
        } else {
            const std::optional<QString> pin = co_await m_with.credentials.read(keySettingsPin);
            // The read above suspends, and clear() may empty m_connectData in the meantime, so it
            // is tested again before it is dereferenced.
            if (pin && m_connectData)
                m_connectData = withSettingsPin(*m_connectData, pin);
        }
    }
    // The id is independent of the connect answer: clear() leaves it alone, so a screen that is
    // paired again reports the same id. A new one is saved as soon as it is made, as 36 characters
    // with hyphens and no braces.
    m_terminalId = storage.getString(keyTerminalId);
    if (m_terminalId.isEmpty()) {
        m_terminalId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        storage.putString(keyTerminalId, m_terminalId);
    }
}

QString ServiceTerminals::withoutPasswordText(const ConnectResponse &response)
{
    const ConnectResponse stripped =
        response.withRabbitMqConfig(response.rabbitMqConfig().withPassword(QString()));
    return QString::fromStdString(stripped.toJson().dump());
}

QString ServiceTerminals::storedText(const ConnectResponse &response)
{
    return withoutPasswordText(withSettingsPin(response, std::nullopt));
}

// Returns a changed copy and leaves `response` as it was; a `pin` of nullopt removes the PIN.
// Without configuration data there are two cases: no PIN gives the answer back unchanged, so no
// empty data object appears in its JSON, while a PIN gets a new data object that holds nothing
// else.
ConnectResponse ServiceTerminals::withSettingsPin(const ConnectResponse &response,
                                                  std::optional<QString> pin)
{
    const std::optional<TerminalConfigData> &data = response.config().data();
    if (!data && !pin)
        return response;
    const TerminalConfigData updated = data ? data->withSettingsPin(std::move(pin))
                                            : TerminalConfigData(std::nullopt, std::move(pin));
    return response.withConfig(response.config().withData(updated));
}

// The credential store is called through launch and not awaited, which lets the plain function
// setData use it. On return the write or removal may still be running, and its outcome is not
// reported to the caller.
void ServiceTerminals::storeSettingsPin(const std::optional<ConnectResponse> &response)
{
    // The conditional mixes an optional with nullopt and so yields a temporary copy; binding it to
    // a const reference keeps it alive until the function ends.
    const std::optional<TerminalConfigData> &data =
        response ? response->config().data() : std::nullopt;
    ToolsCredentialStore &credentials = m_with.credentials;
    if (data && data->settingsPin())
        launch(credentials.write(keySettingsPin, *data->settingsPin()));
    else
        launch(credentials.remove(keySettingsPin));
}

// Brings memory, credential store and plain settings in line with one answer; nullopt empties all
// three. The log line has to come before the move, and the steps after it read m_connectData
// because the parameter has been moved from.
void ServiceTerminals::setData(std::optional<ConnectResponse> connectResponse)
{
    logI(QStringLiteral("Вызван ") +
         (connectResponse ? withoutPasswordText(*connectResponse) : QStringLiteral("null")));
    m_connectData = std::move(connectResponse);
    storeSettingsPin(m_connectData);
    if (m_connectData)
        m_with.storage.putString(keyStorage, storedText(*m_connectData));
    else
        m_with.storage.remove(keyStorage);
}

// Replaces the configuration data as a whole, PIN included, so getSettingsPin answers from the
// pushed data at once. Neither store is written, so a restart brings back the configuration of the
// last connect. Without a connect answer the push is ignored.
void ServiceTerminals::updateConfig(const TerminalConfigData &data)
{
    logI(QStringLiteral("data [%1]").arg(QString::fromStdString(data.toJson().dump())));
    if (m_connectData)
        m_connectData = m_connectData->withConfig(m_connectData->config().withData(data));
}

// The signal comes last, so that a slot called directly already finds no connect answer and no
// subscribe time.
void ServiceTerminals::clear()
{
    setData(std::nullopt);
    m_subscribedAt.reset();
    Q_EMIT cleared();
}

QString ServiceTerminals::getSettingsPin() const
{
    if (m_connectData && m_connectData->config().data() &&
        m_connectData->config().data()->settingsPin())
        return *m_connectData->config().data()->settingsPin();
    return m_with.config.fallbackSettingsPin();
}

// A restored answer is not enough: until the listener consumes and a context is there, this stays
// false.
bool ServiceTerminals::isOperational() const
{
    return m_connectData && m_with.rabbit.isConsuming() && m_with.appContext.payload().has_value();
}

void ServiceTerminals::updateSubscribedAt()
{
    m_subscribedAt = m_with.clock.now();
}

// Builds the list afresh for each connect, so a connect made after pairing also carries the
// restaurant and terminal names from the plugin's payload. Before pairing that group is left out.
QCoro::Task<QList<Attribute>> ServiceTerminals::connectAttributes()
{
    QList<Attribute> attributes;
    addAttribute(attributes, "Device.os", QStringLiteral("windows"));
    const QString deviceName = co_await m_with.device.getDeviceName();
    addAttribute(attributes, "Device.name", deviceName);
    if (const std::optional<QString> &version = m_with.appVersion)
        addAttribute(attributes, QStringLiteral("App.%1.Version").arg(m_with.config.componentKey()),
                     *version);
    else
        logI(QStringLiteral(
            "Connect: версия приложения недоступна, атрибут App.*.Version пропущен"));
    addAttribute(attributes, "Device.DeviceGuid", m_terminalId);
    // Looked up after the await on the device name, so the reference is not held across a
    // suspension.
    if (const std::optional<RootPayload> &root = m_with.payloads.rootPayload()) {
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

// Throws when the request gives no response, and in that case the previous answer and the listener
// stay untouched.
QCoro::Task<ConnectResponse> ServiceTerminals::sendConnect(ConnectOptions options)
{
    const ConnectData data(co_await connectAttributes());
    const QString terminalId = m_terminalId;
    const QString componentKey = m_with.config.componentKey();
    Request<ConnectResponse> request(
        m_with.backend.requests,
        [&client = m_with.backend.client, data, terminalId,
         componentKey]() -> QCoro::Task<ConnectResponse> {
            return client.sendConnect(componentKey, data, terminalId);
        },
        true, options.isShowDefaultErrors);
    if (options.withProgressDialog)
        request.withProgressDialog();
    const ResponseDetails<ConnectResponse> details = co_await request.send();
    // rethrowFailure must not return here, because the code below dereferences the response
    // without another check.
    if (!details.response)
        rethrowFailure(details, kFailedConnect);
    // The answer is kept before the listener starts, so if startListen throws, the exception
    // reaches the caller but the registration is already stored. The listener takes its
    // configuration from the response itself, which still has the broker password.
    setData(*details.response);
    ServiceRabbit &rabbit = m_with.rabbit;
    rabbit.markProvisionedByHttpConnect();
    co_await rabbit.startListen(details.response->rabbitMqConfig());
    co_return *details.response;
}

// Has three kinds of outcome: nullopt when there is no plugin payload, an exception when the
// request or the task fails, and otherwise the completed task. The first two also leave an error
// in the health service under `source`.
QCoro::Task<std::optional<TaskResponse>> ServiceTerminals::sendSubscribe(SubscribeOptions options)
{
    // `options` is a by-value parameter and lives in the coroutine frame, so this reference stays
    // valid across the awaits.
    const QString &source = options.source;
    const QString deviceName = co_await m_with.device.getDeviceName();
    const std::optional<RootPayload> &root = m_with.payloads.rootPayload();
    if (!root) {
        logE(
            QStringLiteral("sendSubscribe[%1] пропущен: pluginConnectionData == null").arg(source));
        m_with.health.markSubscribeError(QStringLiteral("pluginConnectionData == null"), source);
        co_return std::nullopt;
    }
    // A copy, so the task goes to the same component and terminal even if the payload is replaced
    // while the request runs.
    const Connection connection = root->payload().connection();
    QElapsedTimer elapsed;
    elapsed.start();
    logI(QStringLiteral("sendSubscribe[%1] старт terminalIdПлагина[%2] componentПлагина[%3] "
                        "terminalIdЛокальный[%4]")
             .arg(source, connection.terminalId(), connection.componentName(), m_terminalId));
    // Taken before the task is posted, so that a context applied during the POST counts as well as
    // one applied during the polling. With 7 here and 8 at the end, settleSubscribe drops the
    // snapshot; with 7 both times it goes on to check it.
    const quint64 brokerContextsBefore = m_with.rabbit.appliedContextCount();
    const TaskData data(TaskData::kMethodSubscribe, 60,
                        TaskPayload(m_terminalId, deviceName, m_with.config.componentKey()));
    Request<TaskResponse> request(
        m_with.backend.requests,
        [&client = m_with.backend.client, data, connection]() -> QCoro::Task<TaskResponse> {
            // The address is the plugin's component and terminal id, while the task payload
            // carries this screen's own id, name and component.
            return client.sendTask(connection.componentName(), data, connection.terminalId());
        },
        true, options.isShowDefaultErrors);
    if (options.withProgressDialog)
        request.withProgressDialog();
    const ResponseDetails<TaskResponse> details = co_await request.send();
    if (!details.response) {
        const QString text = TerminalsTaskHelpers::failureText(details);
        logE(QStringLiteral("sendSubscribe[%1] ошибка запроса elapsedMs[%2] details[%3]")
                 .arg(source)
                 .arg(elapsed.elapsed())
                 .arg(text));
        m_with.health.markSubscribeError(text, source);
        rethrowFailure(details, kFailedConnect);
    }
    const TaskResponse &created = *details.response;
    logI(QStringLiteral("sendSubscribe[%1] POST ответ taskId[%2] status[%3] elapsedMs[%4]")
             .arg(source, created.id())
             .arg(created.status())
             .arg(elapsed.elapsed()));
    co_return co_await settleSubscribe(created, options, elapsed.elapsed(), brokerContextsBefore);
}

// Waits for the created task and sorts the result into failed, unfinished or completed. The time
// already spent on the POST is added to its own timer: 400 ms before and 1600 ms here are logged
// as 2000.
QCoro::Task<TaskResponse> ServiceTerminals::settleSubscribe(TaskResponse created,
                                                            SubscribeOptions options,
                                                            qint64 startedMs,
                                                            quint64 brokerContextsBefore)
{
    const QString &source = options.source;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto totalMs = [&] { return startedMs + elapsed.elapsed(); };
    // True once a failure has been reported to the health service with its own text, which keeps
    // the catch block from reporting it a second time.
    bool settled = false;
    try {
        const TaskResponse task = co_await TerminalsTaskHelpers::waitForTaskSettlement(
            m_with.backend, created, m_taskPollInterval, m_taskMaxWait);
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
            m_with.health.markSubscribeError(QStringLiteral("status[2] result[%1]").arg(resultText),
                                             source);
            throw FailedSubscribeError(
                TerminalsTaskHelpers::extractTaskErrorMessage(task.result()));
        }
        // A task that is neither failed nor completed after the wait is treated as a timeout, and
        // its last status goes into the health text.
        if (!task.isCompleted()) {
            settled = true;
            logE(QStringLiteral("sendSubscribe[%1] таймаут опроса статуса status[%2]")
                     .arg(source)
                     .arg(task.status()));
            m_with.health.markSubscribeError(
                QStringLiteral("subscribe timeout status[%1]").arg(task.status()), source);
            throw FailedSubscribeError(QStringLiteral("Таймаут ожидания guest_screen_subscribe"));
        }
        // The subscription counts as successful from here on, whatever becomes of the snapshot.
        // The time is set before the signal, so a slot called directly reads the new subscribedAt.
        // `settled` stays false, so a result that cannot be read below is still reported as an
        // error after this success and thrown to the caller.
        m_with.health.markSubscribeSuccess(source);
        updateSubscribedAt();
        Q_EMIT subscribeSucceeded(options.restartWatchOnSuccess);
        // A completed task without a result leaves the shown context as it is.
        if (task.result()) {
            if (!task.result()->is_object())
                throw std::runtime_error("subscribe result is not a JSON object");
            const AppContext context = AppContext::fromJson(*task.result());
            // The broker was listening while the task was open and brought a context: whatever
            // the terminal changed after that comes over the broker too, so the snapshot holds
            // nothing newer, and might be older than what is on screen.
            if (m_with.rabbit.appliedContextCount() != brokerContextsBefore) {
                logI(QStringLiteral("sendSubscribe[%1] контекст не применен причина[%2]")
                         .arg(source, kReasonBrokerNewer));
                co_return task;
            }
            // The backend stamps the task when the plugin settles it with the context.
            const QDateTime settledAt = QDateTime::fromString(task.updatedAt(), Qt::ISODateWithMs);
            // checkSnapshot returns the reason to drop the snapshot, or nullopt to let it through.
            // A missing or unreadable `updatedAt` gives an invalid date, which is passed as
            // nullopt and not as a made-up time.
            if (const std::optional<QString> dropped = m_with.rabbit.checkSnapshot(
                    settledAt.isValid() ? std::optional(settledAt) : std::nullopt, context)) {
                logI(QStringLiteral("sendSubscribe[%1] контекст не применен причина[%2]")
                         .arg(source, *dropped));
                co_return task;
            }
            m_with.appContext.setContext(context);
            logI(QStringLiteral("sendSubscribe[%1] контекст применен terminalIdКонтекста[%2] "
                                "currentIikoScreen[%3] orderOpened[%4]")
                     .arg(source, context.terminalId().value_or(QStringLiteral("null")),
                          context.currentIikoScreen().value_or(QStringLiteral("null")),
                          context.orderOpened() ? (*context.orderOpened() ? QStringLiteral("true")
                                                                          : QStringLiteral("false"))
                                                : QStringLiteral("null")));
        }
        // The same task is returned whether the context was applied, dropped or absent, so a
        // caller cannot tell these apart from the return value.
        co_return task;
    } catch (const std::exception &e) {
        // Reached unreported by errors thrown while waiting or while reading the result; the
        // failed and timeout branches have set the flag. Either way the exception goes on to the
        // caller of sendSubscribe.
        if (!settled) {
            logE(QStringLiteral("sendSubscribe[%1] ошибка обработки ответа").arg(source), e);
            m_with.health.markSubscribeError(errorText(e), source);
        }
        throw;
    }
}
