/*
 * Connects each test to the broker and cleans up its queues. SetUp reads the settings and creates
 * the admin, makeQueue() notes every name it hands out, and TearDown deletes the noted names
 * before the base class tears down.
 */
#include "broker_fixture.h"

#include <QFileInfo>
#include <QUuid>

void BrokerFixture::SetUp()
{
    RegistryTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here.
    if (HasFatalFailure())
        return;
    const std::optional<AmqpConnectionSettings> settings = BrokerAdmin::settingsFromEnvironment();
    // The macro returns from SetUp when there are no settings, so the dereference below always has
    // a value.
    GS_REQUIRE_ENVIRONMENT(settings.has_value(), "a test broker (GS_TEST_BROKER_PORT)");
    brokerSettings = *settings;
    admin = std::make_unique<BrokerAdmin>(brokerSettings);
}

void BrokerFixture::TearDown()
{
    // After a skipped SetUp admin is null, but no queue was noted either, so the loop body does
    // not run.
    for (const QString &queue : std::as_const(m_queues)) {
        try {
            admin->deleteQueue(queue);
        } catch (const std::exception &) {
            // The broker may be down after an outage test; its queues go with its data.
        }
    }
    RegistryTest::TearDown();
}

QString BrokerFixture::makeQueue(bool create)
{
    const QString queue =
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("-guest-screen-app");
    // Noted before it is declared, so a queue the client creates itself, or one whose declaration
    // throws, is deleted too.
    m_queues.append(queue);
    if (create)
        admin->declareQueue(queue);
    return queue;
}

AmqpConnectionSettings BrokerFixture::clientSettings(const QString &queue) const
{
    AmqpConnectionSettings settings = brokerSettings;
    settings.queue = queue;
    settings.connectionName =
        AmqpConnectionSettings::randomConnectionName(QStringLiteral("guest-screen-app"));
    return settings;
}

void BrokerFixture::requireTlsListener()
{
    bool ok = false;
    tlsPort = quint16(qEnvironmentVariableIntValue("GS_TEST_BROKER_TLS_PORT", &ok));
    GS_REQUIRE_ENVIRONMENT(ok && tlsPort != 0,
                           "a TLS listener on the test broker (GS_TEST_BROKER_TLS_PORT)");
    brokerCaFile = qEnvironmentVariable("GS_BROKER_DIR") + QStringLiteral("/tls/ca.pem");
    ASSERT_TRUE(QFileInfo::exists(brokerCaFile)) << "no broker CA at " << qPrintable(brokerCaFile);
}
