#pragma once

#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "app/models/auth_data.h"

// The login the backend clients and the request frame work with: the token they send, its
// refresh, and forgetting it. Looked up in the registry; the auth service is the product's.
class TokenSource
{
public:
    virtual ~TokenSource() = default;

    virtual std::optional<QString> accessToken() const = 0;
    virtual const std::optional<AuthData> &authData() const = 0;
    virtual bool isContainsToken() const = 0;
    // Asks the auth backend for a new token set; throws the request's error on failure.
    virtual QCoro::Task<AuthData> getNewToken(bool showProgress) = 0;
    virtual void clear() = 0;
    // The auth backend refused the screen's credentials: forgets the token, keeps the pairing
    // and logs in again later. A refused deployment password is the same on every screen of a
    // maker, so pairing anew could not mend it.
    virtual void onLoginRefused() = 0;
    // A login after a refusal is scheduled: until it runs, calls go without logging in.
    virtual bool isReloginPending() const = 0;
};
