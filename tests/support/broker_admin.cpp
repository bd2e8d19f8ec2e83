/*
 * Turns environment variables into connection settings and passes such settings on to the
 * simulator's publisher, field by field.
 */
#include "broker_admin.h"

std::optional<AmqpConnectionSettings> BrokerAdmin::settingsFromEnvironment()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("GS_TEST_BROKER_PORT", &ok);
    // An unset, non-numeric or out-of-range port means no broker. The upper bound also keeps the
    // cast below from wrapping: 65537 would become port 1.
    if (!ok || port <= 0 || port > 65535)
        return std::nullopt;
    AmqpConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = quint16(port);
    settings.user = qEnvironmentVariable("GS_TEST_BROKER_USER");
    settings.password = qEnvironmentVariable("GS_TEST_BROKER_PASSWORD");
    settings.virtualHost = qEnvironmentVariable("GS_TEST_BROKER_VHOST");
    return settings;
}

BrokerAdmin::BrokerAdmin(const AmqpConnectionSettings &settings)
    : SimPublisher(Settings{settings.host, settings.port, settings.virtualHost, settings.user,
                            settings.password})
{}
