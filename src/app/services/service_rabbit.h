#pragma once

#include <functional>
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
#include "app/models/connect/terminal_config_data.h"
#include "app/models/connect/terminal_reconnect_reason.h"
#include "app/models/rabbit/create_task_data.h"
#include "broker_tls_policy.h"
#include "context_ordering.h"
#include "service_rabbit_timings.h"
#include "support/registry/registry.h"

class Clock;
class Config;
class ErrorReporter;
class ServiceAppContext;
class ServiceConnectionHealth;
class ServicePayloads;

// The broker listener: connects with the settings of a fresh HTTP connect, consumes the
// screen's queue, acts on where the router sends each message and reports every loss of the
// link. Two generation counters make callbacks of a superseded connection or consumer harmless.
class ServiceRabbit : public QObject, public Disposable
{
    Q_OBJECT

public:
    // The screen's own terminal id, read when needed: it names the queue and the messages meant
    // for this screen.
    using ScreenIdSource = std::function<QString()>;

    // The configuration naming the component, the stores a message reaches, the metrics told of
    // the link, and the tracker of undecodable messages.
    struct Collaborators
    {
        const Config &config;
        ServicePayloads &payloads;
        ServiceAppContext &appContext;
        ServiceConnectionHealth &health;
        Clock &clock;
        ErrorReporter &reporter;
    };

    ServiceRabbit(ScreenIdSource screenId, Collaborators collaborators, BrokerTlsPolicy tls = {},
                  ServiceRabbitTimings timings = {});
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
    // The creation time of the last applied context.
    const std::optional<QDateTime> &prevCreatedAt() const { return m_ordering.prevCreatedAt(); }
    // Whether the subscribe's snapshot, created at `createdAt`, may replace the context on
    // screen: the reason to drop it when a clearly newer context came over the broker
    // meanwhile, or when it comes from the future. It leaves the broker's ordering as it was.
    std::optional<QString> checkSnapshot(const std::optional<QDateTime> &createdAt,
                                         const AppContext &context);
    // How many contexts came over the broker and were applied so far. A subscribe compares it
    // before and after its task, to learn whether the broker brought a context meanwhile.
    quint64 appliedContextCount() const { return m_appliedContextCount; }

Q_SIGNALS:
    // The link is down; the supervision decides when to reconnect.
    void linkLost(TerminalReconnectReason reason);
    // The echo of a health-check ping came back over the broker.
    void pingReceived(const QString &taskId);
    // The terminal backend pushed new settings for this screen.
    void configUpdated(const TerminalConfigData &data);
    // A context from the broker is on screen: proof that the subscription works.
    void contextApplied();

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
    void onPingEcho(const QString &taskId);
    void applyContext(const CreateTaskData &data);

    const ScreenIdSource m_screenId;
    const Collaborators m_with;
    const BrokerTlsPolicy m_tls;
    const ServiceRabbitTimings m_timings;
    std::unique_ptr<AmqpService> m_amqp;
    Completion m_attempt;
    std::optional<QFuture<void>> m_pendingStart;
    ContextOrdering m_ordering;
    quint64 m_consumerGeneration = 0;
    quint64 m_listenGeneration = 0;
    bool m_isConnected = false;
    bool m_isConsuming = false;
    quint64 m_appliedContextCount = 0;
    bool m_isDisposed = false;
    bool m_isProvisioned = false;
};
