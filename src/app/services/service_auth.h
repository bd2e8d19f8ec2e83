#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "app/api/token_source.h"
#include "app/models/auth_data.h"

// The login to the maker's backends: the token set, kept in the credential store.
class ServiceAuth : public TokenSource
{
public:
    static constexpr auto kStorageKey = "ServiceAuth.keyStorageAuthData";

    // Restores the stored token set; a copy left in the plain settings by an older version is
    // still read, then moved into the credential store.
    QCoro::Task<> init();

    void setAuthData(std::optional<AuthData> data);
    void clear() override;
    void clearApp() override;
    bool isContainsToken() const override;
    const std::optional<AuthData> &authData() const override { return m_authData; }
    std::optional<QString> accessToken() const override;

    QCoro::Task<AuthData> getNewToken(bool showProgress) override;

private:
    std::optional<AuthData> m_authData;
};
