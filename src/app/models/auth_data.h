#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

// The token set of the auth backend (an OpenID Connect token response). It holds credentials:
// its JSON form is for the wire and the credential store, never for a log line.
class AuthData
{
public:
    AuthData(QString accessToken, qint64 expiresIn, qint64 refreshExpiresIn, QString refreshToken,
             QString tokenType, qint64 notBeforePolicy, QString sessionState, QString scope);

    static AuthData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    const QString &accessToken() const { return m_accessToken; }
    qint64 expiresIn() const { return m_expiresIn; }
    qint64 refreshExpiresIn() const { return m_refreshExpiresIn; }
    const QString &refreshToken() const { return m_refreshToken; }
    const QString &tokenType() const { return m_tokenType; }
    qint64 notBeforePolicy() const { return m_notBeforePolicy; }
    const QString &sessionState() const { return m_sessionState; }
    const QString &scope() const { return m_scope; }

    bool operator==(const AuthData &other) const = default;

private:
    QString m_accessToken;
    qint64 m_expiresIn;
    qint64 m_refreshExpiresIn;
    QString m_refreshToken;
    QString m_tokenType;
    qint64 m_notBeforePolicy;
    QString m_sessionState;
    QString m_scope;
};
