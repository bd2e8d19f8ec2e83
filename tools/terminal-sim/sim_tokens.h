#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QString>

#include "app/models/auth_data.h"

// The auth backend's token book: the password grant hands out an access and a refresh token,
// the refresh grant swaps a live refresh token for a new pair. Access tokens die after a
// configurable number of seconds, so a screen that runs long enough sees 401 and refreshes.
class SimTokens
{
public:
    static constexpr qint64 kDefaultAccessSeconds = 300;
    static constexpr qint64 kRefreshSeconds = 1800;

    SimTokens(
        QString username, QString password, qint64 accessSeconds,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); });

    // The form fields of the token call; absent when the grant is refused.
    std::optional<AuthData> grant(const QHash<QString, QString> &form);
    // The value of an "Authorization" header names a live access token.
    bool authorizes(const QString &header) const;

private:
    AuthData issue();

    QString m_username;
    QString m_password;
    qint64 m_accessSeconds;
    std::function<QDateTime()> m_now;
    QHash<QString, QDateTime> m_accessExpiry;
    QHash<QString, QDateTime> m_refreshExpiry;
};
