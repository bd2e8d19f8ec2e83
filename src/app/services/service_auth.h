#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "app/models/auth_data.h"

// The login to the maker's backends: the token set, kept in the credential store.
class ServiceAuth
{
public:
    static constexpr auto kStorageKey = "ServiceAuth.keyStorageAuthData";

    // Restores the stored token set; a copy left in the plain settings by an older version is
    // still read, then moved into the credential store.
    QCoro::Task<> init();

    void setAuthData(std::optional<AuthData> data);
    void clear();
    // Forgets the login and the pairing: the login expired while the screen was paired.
    void clearApp();
    bool isContainsToken() const;
    const std::optional<AuthData> &authData() const { return m_authData; }
    std::optional<QString> accessToken() const;

    // Asks the auth backend for a new token set; throws the request's error on failure.
    QCoro::Task<AuthData> getNewToken(bool showProgress);

    // The auth data's JSON with both tokens written as "***".
    static QString maskedText(const AuthData &data);

private:
    std::optional<AuthData> m_authData;
};
