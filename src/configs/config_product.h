/*
 * Answers most of Config with literals and takes the password and the fallback PIN from the
 * deployment settings it owns.
 */
#pragma once

#include "config.h"

class ConfigProduct : public Config
{
public:
    /* Without an argument the settings are loaded from the file and the environment during
       construction; passing them in skips that lookup. */
    explicit ConfigProduct(DeploymentSettings deployment = DeploymentSettings::load());

    QString componentKey() const override { return QStringLiteral("guest-screen-app"); }
    QString languageCode() const override { return QStringLiteral("ru"); }
    int watchIntervalSeconds() const override { return 60; }
    QString authRealm() const override { return QStringLiteral("master"); }
    QString authUsername() const override { return QStringLiteral("guest-screen-app"); }
    QString authPassword() const override;
    /* No override is given here; base URLs from the deployment settings are reached through
       deployment(). */
    std::optional<QString> authBaseUrl() const override { return std::nullopt; }
    std::optional<QString> payloadsBaseUrl() const override { return std::nullopt; }
    std::optional<QString> terminalsBaseUrl() const override { return std::nullopt; }
    std::optional<QString> brandSlug() const override { return std::nullopt; }
    QString fallbackSettingsPin() const override;
    bool isCameraScanEnabled() const override { return false; }
    /* Refers to the member, so the reference must not outlive this object. */
    const DeploymentSettings &deployment() const override { return m_deployment; }

private:
    DeploymentSettings m_deployment;
};
