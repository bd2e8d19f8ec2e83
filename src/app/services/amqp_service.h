#pragma once

#include <functional>
#include <memory>

#include "amqp_client.h"
#include "amqp_connection_settings.h"
#include "amqp_exception.h"
#include "amqp_timings.h"

// The one broker client of the process and its channel, with the three callbacks the listener
// installs. The client opens its channel together with its connection, so "has a channel"
// means the client reported itself connected and has not failed since.
class AmqpService
{
public:
    static constexpr int kReconnectBudget = 5;

    // Builds a client (not yet connected) under a fresh random connection name.
    AmqpService(AmqpConnectionSettings settings, const QString &componentKey,
                AmqpTimings timings = {});
    ~AmqpService();
    AmqpService(const AmqpService &) = delete;
    AmqpService &operator=(const AmqpService &) = delete;

    void connect();
    // Throws std::logic_error "AMQP client is not initialized" without a client.
    AmqpClient &getClient() const;
    bool hasChannel() const { return m_hasChannel; }
    bool isInitialized() const { return m_isInitialized; }
    // Closes channel and connection without waiting and forgets the client.
    void closeClient();

    std::function<void()> onConnected;
    std::function<void()> onDisconnected;
    std::function<void(const AmqpException &)> onError;

private:
    void onClientConnectedAndChannelCreated();
    void handleError(const AmqpException &error);

    std::unique_ptr<AmqpClient> m_client;
    // A closed client waiting for its deferred deletion.
    QPointer<AmqpClient> m_closing;
    bool m_hasChannel = false;
    bool m_isInitialized = false;
    int m_reconnectBudget = kReconnectBudget;
    int m_reconnectAttempt = 0;
};
