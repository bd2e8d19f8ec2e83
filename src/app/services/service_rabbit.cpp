#include "service_rabbit.h"

#include <stdexcept>

#include <QPointer>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include "configs/config.h"
#include "log_values.h"
#include "rabbit_message_router.h"
#include "service_app_context.h"
#include "service_connection_health.h"
#include "service_payloads.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

namespace {
const QString kNotProvisioned =
    QStringLiteral("Rabbit startListen: требуется HTTP connect перед подключением AMQP");
const QString kDisconnected = QStringLiteral("Отключено от AMQP сервера.");
const QString kStopped = QStringLiteral("Rabbit startListen: прерван остановкой");

bool isQueueMissing(const std::exception &error)
{
    if (const auto *amqp = dynamic_cast<const AmqpException *>(&error);
        amqp && amqp->isQueueNotFound())
        return true;
    return QString::fromUtf8(error.what()).contains(QStringLiteral("NOT_FOUND"));
}
} // namespace

ServiceRabbit::ServiceRabbit(ScreenIdSource screenId, Collaborators collaborators,
                             BrokerTlsPolicy tls, ServiceRabbitTimings timings)
    : m_screenId(std::move(screenId))
    , m_with(collaborators)
    , m_tls(std::move(tls))
    , m_timings(timings)
{}

ServiceRabbit::~ServiceRabbit()
{
    m_amqp.reset();
    if (m_attempt)
        complete(m_attempt, std::make_exception_ptr(std::runtime_error(kStopped.toStdString())));
}

void ServiceRabbit::markProvisionedByHttpConnect()
{
    m_isProvisioned = true;
}

void ServiceRabbit::complete(const Completion &completion, std::exception_ptr failure)
{
    if (completion->future().isFinished())
        return;
    if (failure)
        completion->setException(failure);
    completion->finish();
}

QCoro::Task<> ServiceRabbit::startListen(RabbitMQConfig config)
{
    if (!m_isProvisioned)
        throw std::logic_error(kNotProvisioned.toStdString());
    m_isProvisioned = false;
    if (m_pendingStart) {
        logI(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего"));
        const QFuture<void> previous = *m_pendingStart;
        co_await previous;
        co_return;
    }
    auto completion = std::make_shared<QPromise<void>>();
    completion->start();
    const QFuture<void> attempt = completion->future();
    m_pendingStart = attempt;
    launch(runStartAttempt(std::move(config), completion));
    QPointer<ServiceRabbit> self(this);
    std::exception_ptr failure;
    try {
        co_await attempt;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        m_pendingStart.reset();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ServiceRabbit::runStartAttempt(RabbitMQConfig config, Completion completion)
{
    logI(QStringLiteral("Rabbit startListen запрошен host[%1] port[%2] vhost[%3] user[%4]")
             .arg(config.host(), config.port(), config.vhost(), config.user()));
    QPointer<ServiceRabbit> self(this);
    co_await stopListen(true);
    if (!self) {
        complete(completion, std::make_exception_ptr(std::runtime_error(kStopped.toStdString())));
        co_return;
    }
    const quint64 generation = ++m_listenGeneration;
    ++m_consumerGeneration;
    m_ordering.reset();
    m_isConsuming = false;

    AmqpConnectionSettings settings;
    settings.host = config.host();
    bool portOk = false;
    const uint port = config.port().toUInt(&portOk);
    settings.port = portOk && port <= 0xFFFF ? quint16(port) : quint16(5672);
    settings.virtualHost = config.vhost();
    settings.user = config.user();
    settings.password = config.password();
    settings.queue = queueName();
    settings.tls = m_tls.appliesTo(settings.port);
    if (settings.tls) {
        settings.caFile = m_tls.caFile;
        logI(
            QStringLiteral("Rabbit startListen: TLS caFile[%1]")
                .arg(settings.caFile.isEmpty() ? QStringLiteral("системные CA") : settings.caFile));
    }
    m_amqp = std::make_unique<AmqpService>(std::move(settings), m_with.config.componentKey(),
                                           m_timings.client);
    m_attempt = completion;

    m_amqp->onConnected = [this, generation, completion] {
        if (m_listenGeneration != generation)
            return;
        launch(completeWhenUp(generation, completion));
    };
    m_amqp->onDisconnected = [this, generation, completion] {
        if (m_listenGeneration != generation)
            return;
        onDisconnected();
        complete(completion,
                 std::make_exception_ptr(std::runtime_error(kDisconnected.toStdString())));
    };
    m_amqp->onError = [this, generation, completion](const AmqpException &error) {
        if (m_listenGeneration != generation)
            return;
        onError(error);
        complete(completion, std::make_exception_ptr(error));
    };
    m_amqp->connect();
}

QCoro::Task<> ServiceRabbit::completeWhenUp(quint64 generation, Completion completion)
{
    QPointer<ServiceRabbit> self(this);
    co_await QCoro::sleepFor(m_timings.startDelay);
    if (!self || m_listenGeneration != generation)
        co_return;
    try {
        co_await onConnected(generation);
        complete(completion);
    } catch (...) {
        if (self && m_listenGeneration == generation) {
            m_isConnected = false;
            m_isConsuming = false;
        }
        complete(completion, std::current_exception());
    }
}

QCoro::Task<> ServiceRabbit::onConnected(quint64 generation)
{
    if (m_listenGeneration != generation)
        co_return;
    QPointer<ServiceRabbit> self(this);
    logI(QStringLiteral("Подключено к AMQP серверу. client: %1, channel: %2")
             .arg(clientId(), m_amqp->hasChannel() ? clientId() : QStringLiteral("null")));
    m_isConnected = true;
    const QString queue = queueName();
    try {
        // The client opens its only channel with the connection and cannot open another: a
        // connection without one is as good as lost.
        if (!m_amqp->hasChannel()) {
            logI(QStringLiteral("Missing channel"));
            throw AmqpException(AmqpException::Kind::Channel, 0, QStringLiteral("Missing channel"));
        }
        co_await openQueue(generation, queue);
        if (!self || m_listenGeneration != generation)
            co_return;
        logI(QStringLiteral("onQueue Channel %1 name %2").arg(clientId(), queue));
        AmqpClient &client = m_amqp->getClient();
        const quint64 consumer = ++m_consumerGeneration;
        // Deliveries may arrive before the consume reply is handled here.
        listenToConsumer(client, queue, consumer);
        const QFuture<void> consuming = client.consume();
        co_await consuming;
        if (!self || m_listenGeneration != generation)
            co_return;
        logI(QStringLiteral("onConsumer Channel %1 queue %2").arg(clientId(), queue));
        m_with.health.markRabbitConnected();
        m_isConsuming = true;
    } catch (const std::exception &e) {
        // A failure of a superseded connection (closed under its requests) is not this one's.
        if (!self || m_listenGeneration != generation)
            throw;
        m_isConnected = false;
        m_isConsuming = false;
        logE(QStringLiteral("Error: ") + errorText(e));
        if (m_isDisposed || !isQueueMissing(e))
            throw;
        logE(QStringLiteral("Rabbit: очередь отсутствует — нужен HTTP connect error[%1]")
                 .arg(errorText(e)));
        reportLost(TerminalReconnectReason::healthRabbitDown);
    }
}

QCoro::Task<> ServiceRabbit::openQueue(quint64 generation, QString queue)
{
    QPointer<ServiceRabbit> self(this);
    for (int attempt = 1;; ++attempt) {
        try {
            const QFuture<void> declared = m_amqp->getClient().declareQueue();
            co_await declared;
            co_return;
        } catch (const std::exception &e) {
            if (!isQueueMissing(e) || attempt >= m_timings.queueTries)
                throw;
        }
        logI(QStringLiteral("Rabbit: очередь ещё не готова name[%1] попытка[%2/%3] "
                            "повторЧерезСек[%4]")
                 .arg(queue)
                 .arg(attempt)
                 .arg(m_timings.queueTries)
                 .arg(LogValues::seconds(m_timings.queueRetryDelay)));
        co_await QCoro::sleepFor(m_timings.queueRetryDelay);
        if (!self || m_listenGeneration != generation)
            throw std::runtime_error(kStopped.toStdString());
    }
}

void ServiceRabbit::listenToConsumer(AmqpClient &client, const QString &queue, quint64 consumer)
{
    connect(&client, &AmqpClient::delivered, this, [this, consumer](const QByteArray &body) {
        if (m_consumerGeneration == consumer)
            onMessage(body);
    });
    connect(&client, &AmqpClient::streamError, this,
            [this, consumer, queue](const AmqpException &error) {
                if (m_consumerGeneration != consumer)
                    return;
                logE(QStringLiteral("Ошибка потока Rabbit consumer queue[%1]").arg(queue), error);
                m_with.health.markRabbitError(errorText(error));
                m_isConnected = false;
                m_isConsuming = false;
                reportLost(TerminalReconnectReason::rabbitConsumerLost);
            });
    connect(&client, &AmqpClient::streamEnded, this, [this, consumer, queue] {
        if (m_consumerGeneration != consumer)
            return;
        logI(QStringLiteral("Rabbit consumer завершен queue[%1]").arg(queue));
        m_with.health.markRabbitDisconnected();
        m_isConnected = false;
        m_isConsuming = false;
        reportLost(TerminalReconnectReason::rabbitConsumerLost);
    });
}

void ServiceRabbit::onDisconnected()
{
    logI(QStringLiteral("Отключено от AMQP сервера. client: %1, channel: %2")
             .arg(clientId(), QStringLiteral("null")));
    m_with.health.markRabbitDisconnected();
    m_isConnected = false;
    m_isConsuming = false;
    reportLost(TerminalReconnectReason::rabbitDisconnect);
}

void ServiceRabbit::onError(const AmqpException &error)
{
    logE(QStringLiteral("An error occurred: %1 client: %2, channel: %3")
             .arg(errorText(error), clientId(),
                  m_amqp && m_amqp->hasChannel() ? clientId() : QStringLiteral("null")));
    m_with.health.markRabbitError(errorText(error));
    m_isConnected = false;
    m_isConsuming = false;
    reportLost(TerminalReconnectReason::rabbitDisconnect);
}

void ServiceRabbit::reportLost(TerminalReconnectReason reason)
{
    if (!m_isDisposed)
        Q_EMIT linkLost(reason);
}

QCoro::Task<> ServiceRabbit::stopListen(bool silent)
{
    logI(QStringLiteral("Rabbit stopListen запрошен isConnected[%1]")
             .arg(m_isConnected ? QStringLiteral("true") : QStringLiteral("false")));
    if (!silent)
        m_with.health.markRabbitDisconnected();
    ++m_listenGeneration;
    ++m_consumerGeneration;
    m_isConnected = false;
    m_isConsuming = false;
    // An attempt of the connection being stopped would otherwise wait forever, and with it
    // every later start.
    if (m_attempt) {
        complete(m_attempt, std::make_exception_ptr(std::runtime_error(kStopped.toStdString())));
        m_attempt.reset();
    }
    if (m_amqp && m_amqp->isInitialized()) {
        try {
            m_amqp->closeClient();
        } catch (const std::exception &e) {
            logE(QStringLiteral("Rabbit stopListen: ошибка закрытия AMQP client"), e);
        }
    }
    co_return;
}

void ServiceRabbit::onDispose()
{
    m_isDisposed = true;
    launch(stopListen());
}

QString ServiceRabbit::clientId() const
{
    return m_amqp && m_amqp->isInitialized()
               ? QString::number(qHash(static_cast<const void *>(&m_amqp->getClient())))
               : QStringLiteral("null");
}

QString ServiceRabbit::queueName() const
{
    return m_screenId() + QLatin1Char('-') + m_with.config.componentKey();
}

void ServiceRabbit::onMessage(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    try {
        logD(QStringLiteral("Received ") + text);
        m_with.health.markRabbitMessageReceived();
        dispatch(body);
    } catch (const std::exception &e) {
        try {
            logE(QStringLiteral("Failed decode payload [%1]").arg(text), e);
            m_with.health.markRabbitDecodeError(errorText(e));
            m_with.reporter.captureException(e);
        } catch (...) {
            // A failing log or report must not end the consumer either.
        }
    } catch (...) {
        logE(QStringLiteral("Failed decode payload [%1] unknown exception").arg(text));
    }
}

void ServiceRabbit::dispatch(const QByteArray &body)
{
    std::optional<QString> pairedTerminalId;
    if (const auto &root = m_with.payloads.rootPayload())
        pairedTerminalId = root->payload().connection().terminalId();
    const RabbitMessageRouter router(
        {m_screenId(), m_with.config.componentKey(), std::move(pairedTerminalId)});
    const RabbitMessageRouter::Route route = router.route(body);
    if (const auto *ignored = std::get_if<RabbitMessageRouter::Ignored>(&route))
        m_with.health.markRabbitIgnored(ignored->reason);
    else if (const auto *config = std::get_if<RabbitMessageRouter::ConfigUpdate>(&route))
        Q_EMIT configUpdated(config->data);
    else if (const auto *ping = std::get_if<RabbitMessageRouter::PingEcho>(&route))
        onPingEcho(ping->taskId);
    else
        applyContext(std::get<RabbitMessageRouter::Context>(route).task);
}

void ServiceRabbit::onPingEcho(const QString &taskId)
{
    logI(QStringLiteral("guest_screen_ping получен по Rabbit taskId[%1]").arg(taskId));
    Q_EMIT pingReceived(taskId);
    m_with.health.markPingRabbitReceived();
}

std::optional<QString> ServiceRabbit::checkSnapshot(const std::optional<QDateTime> &createdAt,
                                                    const AppContext &context)
{
    return m_ordering.check(createdAt, m_with.clock.now(), context.terminalId());
}

void ServiceRabbit::applyContext(const CreateTaskData &data)
{
    const AppContext &context = data.payload();
    const std::optional<QDateTime> &createdAt = data.createdAt();
    const std::optional<QString> dropped =
        m_ordering.admit(createdAt, m_with.clock.now(), context.terminalId());
    if (dropped) {
        m_with.health.markRabbitIgnored(*dropped);
        return;
    }
    const std::optional<Order> &order = context.order();
    logI(QStringLiteral("Применяем app context createdAt[%1] currentIikoScreen[%2] "
                        "orderOpened[%3] orderId[%4] orderNumber[%5]")
             .arg(LogValues::time(createdAt), LogValues::text(context.currentIikoScreen()),
                  context.orderOpened()
                      ? (*context.orderOpened() ? QStringLiteral("true") : QStringLiteral("false"))
                      : QStringLiteral("null"),
                  order ? order->id() : QStringLiteral("null"),
                  order ? LogValues::text(order->number()) : QStringLiteral("null")));
    m_with.appContext.setContext(context);
    ++m_appliedContextCount;
    Q_EMIT contextApplied();
    m_with.health.markContextUpdated(createdAt ? std::optional<QString>(LogValues::time(createdAt))
                                               : std::nullopt);
}
