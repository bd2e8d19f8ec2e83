/*
 * Checks how the broker/tls and broker/ca_file settings become a BrokerTlsPolicy, and for which
 * ports that policy then asks for TLS. Values reach it either straight through policyFor() or from
 * an INI file with environment variables laid over it. The log is checked as well, because a value
 * that is not recognised is reported there.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/services/broker_tls_policy.h"
#include "configs/deployment_settings.h"
#include "support/test_registry.h"

namespace {

class BrokerTlsPolicyTest : public RegistryTest
{
protected:
    static BrokerTlsPolicy policyFor(const QString &value)
    {
        return BrokerTlsPolicy::fromDeployment(
            DeploymentSettings::fromValues({{QStringLiteral("broker/tls"), value}}));
    }
};

} // namespace

// Case and surrounding spaces are ignored, so " ON " counts as on. With auto the port decides:
// 5671 gets TLS while 5672 and 31733 do not.
TEST_F(BrokerTlsPolicyTest, ModeDecidesWhichBrokerPortsGoOverTls)
{
    const struct
    {
        const char *value;
        bool onTlsPort;
        bool onPlainPort;
    } cases[] = {
        {"", false, false},   {"off", false, false}, {"on", true, true},
        {" ON ", true, true}, {"auto", true, false}, {"Auto", true, false},
    };
    for (const auto &c : cases) {
        const BrokerTlsPolicy policy = policyFor(QString::fromLatin1(c.value));
        EXPECT_EQ(policy.appliesTo(5671), c.onTlsPort) << c.value;
        EXPECT_EQ(policy.appliesTo(5672), c.onPlainPort) << c.value;
        EXPECT_EQ(policy.appliesTo(31733), c.onPlainPort) << c.value;
    }
    EXPECT_TRUE(loggedMessagesAt().isEmpty());
}

TEST_F(BrokerTlsPolicyTest, UnknownValueIsReadAsOnWithOneErrorLine)
{
    const BrokerTlsPolicy policy = policyFor(QStringLiteral("yes"));
    EXPECT_EQ(policy.mode, BrokerTlsPolicy::Mode::On);
    // An unknown value falls to the strict side: with "yes" even 5672 gets TLS, where off or auto
    // would leave it plain.
    EXPECT_TRUE(policy.appliesTo(5672));
    const QStringList errors = loggedMessagesAt();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(
        QStringLiteral("Настройка [broker/tls] не распознана value[yes]: TLS включён, как при on")))
        << errors.first().toStdString();
}

TEST_F(BrokerTlsPolicyTest, ReadsBothSettingsFromTheIniFileAndTheEnvironment)
{
    const QString path = tempDir.filePath(QStringLiteral("guest-screen.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[broker]\ntls=off\nca_file=/etc/guest-screen/broker-ca.pem\n");
    file.close();

    const BrokerTlsPolicy fromFile =
        BrokerTlsPolicy::fromDeployment(DeploymentSettings::fromFile(path));
    EXPECT_EQ(fromFile.mode, BrokerTlsPolicy::Mode::Off);
    EXPECT_EQ(fromFile.caFile, QStringLiteral("/etc/guest-screen/broker-ca.pem"));

    // The file still says off, so auto can only come from the environment here.
    qputenv("GUEST_SCREEN_BROKER_TLS", "auto");
    qputenv("GUEST_SCREEN_BROKER_CA_FILE", "/srv/ca.pem");
    const BrokerTlsPolicy overridden =
        BrokerTlsPolicy::fromDeployment(DeploymentSettings::fromFile(path));
    // Cleared before the checks so that the variables cannot reach later tests in this process;
    // overridden already holds its values.
    qunsetenv("GUEST_SCREEN_BROKER_TLS");
    qunsetenv("GUEST_SCREEN_BROKER_CA_FILE");
    EXPECT_EQ(overridden.mode, BrokerTlsPolicy::Mode::Auto);
    EXPECT_EQ(overridden.caFile, QStringLiteral("/srv/ca.pem"));
}
