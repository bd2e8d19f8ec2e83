#include <gtest/gtest.h>

#include "app/di.h"
#include "rabbit_test_helpers.h"

using Reason = TerminalReconnectReason;

// The listener with broker/tls=on, against the test broker's TLS listener (see
// AmqpClientTlsTest).
class ServiceRabbitTlsTest : public RabbitBrokerTest
{
protected:
    void SetUp() override
    {
        RabbitBrokerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        requireTlsListener();
    }

    // Starts the listener as these deployment settings make it, on a fresh queue, with a connect
    // answer that names the TLS listener; `lost` records its losses from then on.
    std::shared_ptr<Outcome> startDeployedWith(const QHash<QString, QString> &values)
    {
        registry->unregister<ServiceRabbit>();
        registry->unregister<Config>();
        registry->registerSingleton<Config>(
            std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(values)));
        registry->registerLazySingleton<ServiceRabbit>(
            [] { return makeServiceRabbit(quickRabbitTimings()); });
        queue = makeQueue();
        screenFor(queue);
        lost = std::make_unique<QSignalSpy>(&service<ServiceRabbit>(), &ServiceRabbit::linkLost);
        return start(tlsConfig());
    }

    // What a connect answer naming the TLS listener carries.
    RabbitMQConfig tlsConfig() const
    {
        return RabbitMQConfig(brokerSettings.user, brokerSettings.password,
                              brokerSettings.virtualHost, QStringLiteral("localhost"),
                              QString::number(tlsPort));
    }

    QString queue;
    std::unique_ptr<QSignalSpy> lost;
};

TEST_F(ServiceRabbitTlsTest, WithTheBrokersCaTheContextsArriveOverTls)
{
    const auto started = startDeployedWith({{QStringLiteral("broker/tls"), QStringLiteral("on")},
                                            {QStringLiteral("broker/ca_file"), brokerCaFile}});
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    ASSERT_FALSE(started->error) << started->error->toStdString();
    EXPECT_TRUE(rabbit.isConsuming());

    const QDateTime created = QDateTime::currentDateTime();
    admin->publish(queue, contextBody(created));
    ASSERT_TRUE(waitFor([&] { return rabbit.prevCreatedAt() == created; }));
    EXPECT_TRUE(lost->isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Rabbit startListen: TLS caFile[%1]").arg(brokerCaFile)));
    EXPECT_TRUE(loggedMessagesAt().isEmpty());
}

// Nothing in the system's store signed the broker's certificate.
TEST_F(ServiceRabbitTlsTest, CertificateThatDoesNotVerifyIsReportedOnceAndLosesTheLink)
{
    const auto started = startDeployedWith({{QStringLiteral("broker/tls"), QStringLiteral("on")}});
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    const QString failure = QStringLiteral(
        "AMQP TLS verification failed: unable to get local issuer certificate host[localhost]");
    EXPECT_EQ(started->error, failure);
    EXPECT_FALSE(rabbit.isConnected());
    EXPECT_FALSE(rabbit.isConsuming());
    // Reported like any broker that cannot be reached, so the supervision backs off and retries.
    EXPECT_EQ(lost->size(), 2);
    for (const QList<QVariant> &arguments : *lost)
        EXPECT_EQ(arguments.at(0).value<Reason>(), Reason::rabbitDisconnect);
    // The listener's line, once (no retry repeats it); beside it only the health metrics'
    // record of the error, as for every broker error.
    const QStringList errors = loggedMessagesAt();
    ASSERT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.at(0).contains(QStringLiteral("An error occurred: AmqpException: ") +
                                      failure + QStringLiteral(" client: ")))
        << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).endsWith(
        QStringLiteral("Мониторинг подключения: ошибка Rabbit [AmqpException: %1]").arg(failure)))
        << errors.at(1).toStdString();
    EXPECT_TRUE(logged(QStringLiteral("Rabbit startListen: TLS caFile[системные CA]")));
    EXPECT_FALSE(logged(brokerSettings.password));
}
