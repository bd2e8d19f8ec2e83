#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <qcoro/qcorotask.h>

#include "amqp_service.h"
#include "app/models/connect/rabbit_mq_config.h"
#include "app/models/connect/terminal_reconnect_reason.h"
#include "app/models/rabbit/create_task_data.h"
#include "service_rabbit_timings.h"
#include "support/registry/registry.h"

// The broker listener: connects with the settings of a fresh HTTP connect, consumes the
// screen's queue, routes every message and reports every loss of the link. Two generation
// counters make callbacks of a superseded connection or consumer harmless.
class ServiceRabbit : public QObject, public Disposable
{
    Q_OBJECT

public:
    // How far a context's creation time may lie ahead of the local clock, and how much older
    // than the last applied one it may be.
    static constexpr std::chrono::seconds kFutureTolerance{300};
    static constexpr std::chrono::seconds kReorderTolerance{10};

    explicit ServiceRabbit(ServiceRabbitTimings timings = {});
    ~ServiceRabbit() override;

    // The HTTP connect has just provisioned the queue: allows one start.
    void markProvisionedByHttpConnect();
    QCoro::Task<> startListen(RabbitMQConfig config);
    QCoro::Task<> stopListen(bool silent = false);
    void onDispose() override;

    // One delivery of the queue. Never throws.
    void onMessage(const QByteArray &body);

    bool isConnected() const { return m_isConnected; }
    bool isConsuming() const { return m_isConsuming; }
    const std::optional<QDateTime> &prevCreatedAt() const { return m_prevCreatedAt; }

Q_SIGNALS:
    // The link is down; the supervision decides when to reconnect.
    void linkLost(TerminalReconnectReason reason);
    // The echo of a health-check ping came back over the broker.
    void pingReceived(const QString &taskId);

private:
    using Completion = std::shared_ptr<QPromise<void>>;

    QCoro::Task<> runStartAttempt(RabbitMQConfig config, Completion completion);
    QCoro::Task<> completeWhenUp(quint64 generation, Completion completion);
    QCoro::Task<> onConnected(quint64 generation);
    QCoro::Task<> openQueue(quint64 generation, QString queue);
    void listenToConsumer(AmqpClient &client, const QString &queue, quint64 consumer);
    void onDisconnected();
    void onError(const AmqpException &error);
    void reportLost(TerminalReconnectReason reason);
    QString clientId() const;
    QString queueName() const;
    static void complete(const Completion &completion, std::exception_ptr failure = nullptr);

    void dispatch(const QByteArray &body);
    void applyContext(const CreateTaskData &data);

    const ServiceRabbitTimings m_timings;
    std::unique_ptr<AmqpService> m_amqp;
    Completion m_attempt;
    std::optional<QFuture<void>> m_pendingStart;
    std::optional<QDateTime> m_prevCreatedAt;
    quint64 m_consumerGeneration = 0;
    quint64 m_listenGeneration = 0;
    bool m_isConnected = false;
    bool m_isConsuming = false;
    bool m_isDisposed = false;
    bool m_isProvisioned = false;
};
