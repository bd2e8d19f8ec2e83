/*
 * Checks what the client puts on the wire with and without TLS, and that a certificate it cannot
 * verify ends the link. A RecordingRelay sits between client and broker: it is built with the
 * broker's port, then its own port replaces that one in the settings, and the bytes it recorded
 * are searched afterwards. The refusal tests also change the certificate served by the shared
 * listener, which has to be put back before the next test.
 */
#include <gtest/gtest.h>

#include "amqp_test_helpers.h"
#include "app/services/amqp_client.h"
#include "support/broker_fixture.h"
#include "support/broker_process.h"
#include "support/recording_relay.h"

namespace {

// Guest data as a context carries it.
const QByteArray kWireGuestData = QStringLiteral("Анна Смирнова +7 900 123-45-67").toUtf8();

} // namespace

// The client against the test broker's TLS listener.
class AmqpClientTlsTest : public BrokerFixture
{
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the broker is used any further.
    void SetUp() override
    {
        BrokerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        requireTlsListener();
    }

    // Starts from the plain settings and changes only the endpoint and the trust. The host matters
    // beyond reaching the broker, because the certificate is checked against it.
    AmqpConnectionSettings tlsSettings(const QString &queue,
                                       const QString &host = QStringLiteral("localhost")) const
    {
        AmqpConnectionSettings settings = clientSettings(queue);
        settings.host = host;
        settings.port = tlsPort;
        settings.tls = true;
        settings.caFile = brokerCaFile;
        return settings;
    }
};

struct TlsWireCase
{
    const char *name;
    bool tls;
};

class AmqpClientTlsWireTest : public AmqpClientTlsTest,
                              public ::testing::WithParamInterface<TlsWireCase>
{};

// Plain AMQP shows the login and the guests' data to anyone on the way; over TLS neither
// crosses in the clear, and the link works the same.
TEST_P(AmqpClientTlsWireTest, PasswordAndContextsCrossInTheClearOnlyWithoutTls)
{
    const QString queue = makeQueue();
    AmqpConnectionSettings settings = GetParam().tls ? tlsSettings(queue) : clientSettings(queue);
    // Must be built while the settings still hold the broker's port. The host stays the same, so
    // certificate checks through the relay see the name they would see without it.
    RecordingRelay relay(settings.port);
    ASSERT_NE(relay.port(), 0);
    settings.port = relay.port();
    AmqpClient client(settings, quickTimings());
    AmqpClientSignals events(client);
    ASSERT_NO_FATAL_FAILURE(startConsuming(client, events));
    admin->publish(queue, kWireGuestData);
    ASSERT_TRUE(waitFor([&] { return !events.delivered.isEmpty(); }));
    EXPECT_EQ(events.delivered.first().at(0).toByteArray(), kWireGuestData);
    EXPECT_TRUE(events.connectionError.isEmpty());

    const QByteArray password = brokerSettings.password.toUtf8();
    // contains() finds an empty array in any data, so an empty password would make the search
    // below meaningless.
    ASSERT_FALSE(password.isEmpty());
    // One flag drives the searches: the plain case must find the password, the guest data and the
    // protocol header, the TLS case none of them. The plain case thereby also shows that the relay
    // records what is searched for.
    const bool inClear = !GetParam().tls;
    EXPECT_EQ(relay.sent().contains(password), inClear);
    EXPECT_EQ(relay.received().contains(kWireGuestData), inClear);
    // A plain connection opens with the protocol header, a TLS one with a handshake record.
    EXPECT_EQ(relay.sent().startsWith("AMQP"), inClear);
    EXPECT_EQ(relay.sent().startsWith('\x16'), GetParam().tls);
}

INSTANTIATE_TEST_SUITE_P(Wire, AmqpClientTlsWireTest,
                         ::testing::Values(TlsWireCase{"Plain", false}, TlsWireCase{"Tls", true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TlsRefusalCase
{
    const char *name;
    // What the listener serves (scripts/broker tls-serve).
    const char *certificate;
    // Where the client connects and also the name or address the certificate has to cover.
    const char *host;
    // BrokerCa keeps the fixture's CA file, SystemCas clears the path, and MissingFile names a
    // file that does not exist.
    enum class Trust { BrokerCa, SystemCas, MissingFile } trust;
    // After "AMQP TLS verification failed: ".
    const char *reason;
    // Connections that reached the broker.
    int connections;
};

class AmqpClientTlsRefusalTest : public AmqpClientTlsTest,
                                 public ::testing::WithParamInterface<TlsRefusalCase>
{
protected:
    void SetUp() override
    {
        AmqpClientTlsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        process = BrokerProcess::fromEnvironment();
        GS_REQUIRE_ENVIRONMENT(process.has_value(), "the broker's script (GS_BROKER_SCRIPT)");
    }

    // Restores the usual certificate before the base class tears down. EXPECT rather than ASSERT
    // lets that teardown run even if the restore fails.
    void TearDown() override
    {
        if (m_served) {
            EXPECT_TRUE(process->serveTlsCertificate(QStringLiteral("good")));
        }
        AmqpClientTlsTest::TearDown();
    }

    // Call it through ASSERT_NO_FATAL_FAILURE, since its assertion returns only from here. The
    // listener is expected to serve "good" between tests, so that case needs no change.
    void serve(const QString &certificate)
    {
        if (certificate == QLatin1String("good"))
            return;
        // Set before the attempt, so that a change that failed halfway is undone as well.
        m_served = true;
        ASSERT_TRUE(process->serveTlsCertificate(certificate));
    }

    std::optional<BrokerProcess> process;

private:
    // Can become true only after SetUp has obtained the process, which is why TearDown may
    // dereference it under this flag.
    bool m_served = false;
};

TEST_P(AmqpClientTlsRefusalTest, CertificateThatDoesNotVerifyEndsTheLinkAtOnceWithItsReason)
{
    using Trust = TlsRefusalCase::Trust;
    const TlsRefusalCase &refusal = GetParam();
    ASSERT_NO_FATAL_FAILURE(serve(QString::fromLatin1(refusal.certificate)));
    AmqpConnectionSettings settings = tlsSettings(makeQueue(), QString::fromLatin1(refusal.host));
    // With an empty path the client falls back on the system's CAs, which do not know the test
    // broker's.
    if (refusal.trust == Trust::SystemCas)
        settings.caFile.clear();
    else if (refusal.trust == Trust::MissingFile)
        settings.caFile = QStringLiteral("/nonexistent/broker-ca.pem");
    RecordingRelay relay(settings.port);
    settings.port = relay.port();
    AmqpClient client(settings, quickTimings());
    AmqpClientSignals events(client);
    client.open();
    ASSERT_TRUE(waitFor([&] { return !events.connectionError.isEmpty(); }));

    const auto error = events.connectionError.first().at(0).value<AmqpException>();
    EXPECT_EQ(error.kind(), AmqpException::Kind::TlsVerification);
    // The whole text is compared, so the reason and the host or file named after it are both
    // fixed. With the first case it reads "AMQP TLS verification failed: hostname mismatch
    // host[localhost]".
    EXPECT_EQ(QString::fromUtf8(error.what()),
              QStringLiteral("AMQP TLS verification failed: ") + QLatin1String(refusal.reason));
    EXPECT_TRUE(events.connected.isEmpty());
    // Refused in the handshake, or before it: no retry, no plain fallback, no login on the wire.
    EXPECT_EQ(relay.connections(), refusal.connections);
    EXPECT_FALSE(relay.sent().contains("AMQP"));
    EXPECT_FALSE(relay.sent().contains(brokerSettings.password.toUtf8()));
}

// The first three cases change the certificate and keep the trust; the others keep the good
// certificate and change the host or the trust. An unreadable CA file is noticed before
// connecting, hence 0 connections there and 1 elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Certificates, AmqpClientTlsRefusalTest,
    ::testing::Values(
        TlsRefusalCase{"OtherHost", "other-host", "localhost", TlsRefusalCase::Trust::BrokerCa,
                       "hostname mismatch host[localhost]", 1},
        TlsRefusalCase{"SelfSigned", "self-signed", "localhost", TlsRefusalCase::Trust::BrokerCa,
                       "self-signed certificate host[localhost]", 1},
        TlsRefusalCase{"Expired", "expired", "localhost", TlsRefusalCase::Trust::BrokerCa,
                       "certificate has expired host[localhost]", 1},
        TlsRefusalCase{"AddressNotInTheCertificate", "good", "127.0.0.1",
                       TlsRefusalCase::Trust::BrokerCa, "IP address mismatch host[127.0.0.1]", 1},
        TlsRefusalCase{"CaUnknownToTheSystem", "good", "localhost",
                       TlsRefusalCase::Trust::SystemCas,
                       "unable to get local issuer certificate host[localhost]", 1},
        TlsRefusalCase{"CaFileMissing", "good", "localhost", TlsRefusalCase::Trust::MissingFile,
                       "CA file not readable file[/nonexistent/broker-ca.pem]", 0}),
    [](const auto &info) { return std::string(info.param.name); });
