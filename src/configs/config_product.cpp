#include "config_product.h"

#include <QRegularExpression>

ConfigProduct::ConfigProduct(DeploymentSettings deployment)
    : m_deployment(std::move(deployment))
{}

QString ConfigProduct::authPassword() const
{
    return m_deployment.value(DeploymentSettings::authPassword);
}

QString ConfigProduct::fallbackSettingsPin() const
{
    // Anything but four digits is no PIN at all: no entry can match it, so the staff settings
    // stay locked rather than open to every guest.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString pin = m_deployment.value(DeploymentSettings::fallbackSettingsPin);
    return fourDigits.match(pin).hasMatch() ? pin : QString();
}
