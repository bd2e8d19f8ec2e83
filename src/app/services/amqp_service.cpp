/*
 * Owns the broker client and turns its signals into three plain callbacks. The constructor builds
 * the client and wires it, connect() opens it, and each signal updates the channel flag before a
 * callback runs. closeClient() is final: afterwards connect() does nothing and getClient() throws.
 */
#include "amqp_service.h"

#include <stdexcept>

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcAmqp, "AMQP")

QString idOf(const void *object)
{
    return object ? QString::number(qHash(object)) : QStringLiteral("null");
}
} // namespace

AmqpService::AmqpService(AmqpConnectionSettings settings, const QString &componentKey,
                         AmqpTimings timings)
{
    settings.connectionName = AmqpConnectionSettings::randomConnectionName(componentKey);
    m_client = std::make_unique<AmqpClient>(std::move(settings), timings);
    // The client is also the context object, so these connections end with it. The lambdas capture
    // this, and the destructor deletes the client at the latest.
    QObject::connect(m_client.get(), &AmqpClient::connected, m_client.get(),
                     [this] { onClientConnectedAndChannelCreated(); });
    QObject::connect(m_client.get(), &AmqpClient::connectionError, m_client.get(),
                     [this](const AmqpException &error) { handleError(error); });
    m_isInitialized = true;
}

AmqpService::~AmqpService()
{
    closeClient();
    // Never destroyed from within a client signal: the client may go at once.
    delete m_closing.data();
}

void AmqpService::connect()
{
    if (!m_isInitialized || !m_client)
        return;
    qCDebug(lcAmqp).noquote() << QStringLiteral(" [*] AMQP запрошено подключение client[%1] "
                                                "reconnectAttempt[%2] оставшийсяБюджет[%3]")
                                     .arg(idOf(m_client.get()))
                                     .arg(m_reconnectAttempt)
                                     .arg(m_reconnectBudget);
    m_client->open();
}

AmqpClient &AmqpService::getClient() const
{
    if (!m_isInitialized || !m_client)
        throw std::logic_error("AMQP client is not initialized");
    return *m_client;
}

void AmqpService::closeClient()
{
    // Callbacks of a client being closed must not reach the listener any more.
    onConnected = nullptr;
    onDisconnected = nullptr;
    onError = nullptr;
    if (m_client) {
        // Cut the signals before closing, so that nothing close() emits reaches the handlers
        // above.
        m_client->disconnect();
        m_client->close();
        // This may run inside one of the client's own signals.
        m_closing = m_client.release();
        // The QPointer turns null once the deferred deletion has run, and the destructor's delete
        // then does nothing. If the event loop has not got to it yet, the destructor deletes the
        // client itself.
        m_closing->deleteLater();
    }
    m_hasChannel = false;
    m_isInitialized = false;
    m_reconnectAttempt = 0;
}

void AmqpService::onClientConnectedAndChannelCreated()
{
    m_hasChannel = true;
    m_reconnectBudget = kReconnectBudget;
    m_reconnectAttempt = 0;
    qCDebug(lcAmqp).noquote() << QStringLiteral("\x1b[32mAMQP client Connected channel[%1]\x1b[0m")
                                     .arg(idOf(m_client.get()));
    if (onConnected)
        onConnected();
}

void AmqpService::handleError(const AmqpException &error)
{
    qCDebug(lcAmqp).noquote() << QStringLiteral(" [*] Исключение AMQP ") +
                                     QString::fromUtf8(error.what());
    // Cleared before the callbacks, so hasChannel() already answers false inside them.
    m_hasChannel = false;
    // A callback may end this service; keep what is needed on the stack.
    const auto failed = onError;
    const auto disconnected = onDisconnected;
    // If onError calls closeClient(), the members are emptied, yet the copied onDisconnected still
    // runs after it.
    if (failed)
        failed(error);
    if (disconnected)
        disconnected();
}
