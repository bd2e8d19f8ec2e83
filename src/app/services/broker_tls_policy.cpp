/*
 * Reads the TLS mode and the CA file from the deployment settings and decides for a given port
 * whether TLS applies. The mode is trimmed and compared in lower case, so " ON " counts as on.
 */
#include "broker_tls_policy.h"

#include "configs/deployment_settings.h"
#include "support/libs/logger/logger_extension.h"

BrokerTlsPolicy BrokerTlsPolicy::fromDeployment(const DeploymentSettings &deployment)
{
    BrokerTlsPolicy policy;
    policy.caFile = deployment.value(DeploymentSettings::brokerCaFile).trimmed();
    const QString value = deployment.value(DeploymentSettings::brokerTls).trimmed().toLower();
    if (value.isEmpty() || value == QLatin1String("off")) {
        policy.mode = Mode::Off;
    } else if (value == QLatin1String("on")) {
        policy.mode = Mode::On;
    } else if (value == QLatin1String("auto")) {
        policy.mode = Mode::Auto;
    } else {
        policy.mode = Mode::On;
        // Logs the value as it was written, not the trimmed lower-case copy that was compared.
        logE(QStringLiteral("Настройка [%1] не распознана value[%2]: TLS включён, как при on")
                 .arg(QString::fromLatin1(DeploymentSettings::brokerTls.ini),
                      deployment.value(DeploymentSettings::brokerTls)));
    }
    return policy;
}

bool BrokerTlsPolicy::appliesTo(quint16 port) const
{
    switch (mode) {
    case Mode::Off:
        return false;
    case Mode::On:
        return true;
    case Mode::Auto:
        // With auto, port 5671 gets TLS and 5672 stays plain TCP.
        return port == kTlsPort;
    }
    return false;
}
