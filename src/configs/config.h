#pragma once

#include <optional>

#include <QString>

#include "deployment_settings.h"

// Read-only application configuration, registered first so every factory may read it.
class Config
{
public:
    virtual ~Config() = default;

    virtual QString componentKey() const = 0;
    virtual QString languageCode() const = 0;
    virtual int watchIntervalSeconds() const = 0;
    virtual QString authRealm() const = 0;
    virtual QString authUsername() const = 0;
    virtual QString authPassword() const = 0;
    // Base-URL overrides of the REST clients; absent means each client's default base URL.
    virtual std::optional<QString> authBaseUrl() const = 0;
    virtual std::optional<QString> payloadsBaseUrl() const = 0;
    virtual std::optional<QString> terminalsBaseUrl() const = 0;
    virtual std::optional<QString> brandSlug() const = 0;
    virtual QString fallbackSettingsPin() const = 0;
    virtual bool isCameraScanEnabled() const = 0;

    // The installation's secrets and endpoints (default base URLs, DSN, log endpoint...).
    virtual const DeploymentSettings &deployment() const = 0;
};
