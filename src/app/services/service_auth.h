#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "app/api/request_context.h"
#include "app/api/token_source.h"
#include "app/models/auth_data.h"

class AuthRestClient;
class Config;
class ToolsCredentialStore;
class ToolsStorage;

// The login to the maker's backends: the token set, kept in the credential store. After the
// auth backend refused the credentials it logs in again on its own, with growing pauses so that a
// realm lockout is not prolonged by a fleet of screens knocking.
class ServiceAuth : public QObject, public TokenSource
{
    Q_OBJECT

public:
    static constexpr auto kStorageKey = "ServiceAuth.keyStorageAuthData";
    static constexpr std::chrono::milliseconds kReloginFirstDelay = std::chrono::seconds(5);
    static constexpr std::chrono::milliseconds kReloginMaxDelay = std::chrono::minutes(5);

    // What the login works with: the credentials of the configuration, the auth backend, and
    // where the token set is kept.
    struct Collaborators
    {
        const Config &config;
        AuthRestClient &client;
        ToolsCredentialStore &credentials;
        ToolsStorage &storage;
        RequestContext requests;
    };

    // `reloginFirstDelay` doubles after every failed login up to `reloginMaxDelay`.
    explicit ServiceAuth(Collaborators collaborators,
                         std::chrono::milliseconds reloginFirstDelay = kReloginFirstDelay,
                         std::chrono::milliseconds reloginMaxDelay = kReloginMaxDelay);

    // Restores the stored token set; a copy left in the plain settings by an older version is
    // still read, then moved into the credential store.
    QCoro::Task<> init();

    void setAuthData(std::optional<AuthData> data);
    void clear() override;
    bool isContainsToken() const override;
    const std::optional<AuthData> &authData() const override { return m_authData; }
    std::optional<QString> accessToken() const override;

    QCoro::Task<AuthData> getNewToken(bool showProgress) override;
    void onLoginRefused() override;
    bool isReloginPending() const override
    {
        return m_reloginTimer != nullptr || m_isReloginRunning;
    }

Q_SIGNALS:
    // A login after a refusal succeeded: what failed meanwhile may be tried again.
    void loginRestored();

private:
    void scheduleRelogin();
    QCoro::Task<> relogin();

    const Collaborators m_with;
    const std::chrono::milliseconds m_reloginFirstDelay;
    const std::chrono::milliseconds m_reloginMaxDelay;
    std::optional<AuthData> m_authData;
    std::unique_ptr<QTimer> m_reloginTimer;
    std::chrono::milliseconds m_reloginDelay;
    bool m_isReloginRunning = false;
};
