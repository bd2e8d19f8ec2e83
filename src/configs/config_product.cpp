#include "config_product.h"

ConfigProduct::ConfigProduct(DeploymentSettings deployment)
    : m_deployment(std::move(deployment))
{}

QString ConfigProduct::authPassword() const
{
    return m_deployment.value(DeploymentSettings::authPassword);
}

QString ConfigProduct::fallbackSettingsPin() const
{
    return m_deployment.value(DeploymentSettings::fallbackSettingsPin);
}
