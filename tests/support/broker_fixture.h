#pragma once

#include <memory>

#include <QStringList>

#include "app/services/amqp_connection_settings.h"
#include "broker_admin.h"
#include "test_registry.h"

// A test on the real broker named by GS_TEST_BROKER_*. Without one the test is skipped, unless
// CI=true, where a missing broker fails it. Queues made through makeQueue() are deleted after
// the test; names are unique, so tests may share the broker.
class BrokerFixture : public RegistryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh queue name; the queue is created unless `create` is false.
    QString makeQueue(bool create = true);
    // What the product's client needs to consume `queue` as the test broker's user.
    AmqpConnectionSettings clientSettings(const QString &queue) const;
    // For tests over TLS: fills tlsPort and brokerCaFile from the broker's TLS listener
    // (GS_TEST_BROKER_TLS_PORT), whose certificate for "localhost" chains to the throwaway CA
    // scripts/broker leaves in GS_BROKER_DIR/tls/ca.pem. Fails or skips like SetUp without one:
    // check IsSkipped() and HasFatalFailure() after it.
    void requireTlsListener();

    AmqpConnectionSettings brokerSettings;
    quint16 tlsPort = 0;
    QString brokerCaFile;
    std::unique_ptr<BrokerAdmin> admin;

private:
    QStringList m_queues;
};

// Fails under CI=true, else skips: for a test whose outside dependency is missing. Use only in
// SetUp or the test body.
#define GS_REQUIRE_ENVIRONMENT(condition, what)                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                FAIL() << what << " is required under CI=true";                                    \
            GTEST_SKIP() << what << " is not configured";                                          \
        }                                                                                          \
    } while (false)
