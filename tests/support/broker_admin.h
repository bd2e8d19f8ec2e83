#pragma once

#include <optional>

#include "app/services/amqp_connection_settings.h"
#include "sim_publisher.h"

// The tests' hands on the broker: the simulator's, on the test broker's settings.
class BrokerAdmin : public SimPublisher
{
public:
    // Host 127.0.0.1 and GS_TEST_BROKER_PORT, _USER, _PASSWORD, _VHOST; absent when no port is
    // set.
    static std::optional<AmqpConnectionSettings> settingsFromEnvironment();

    explicit BrokerAdmin(const AmqpConnectionSettings &settings);
};
