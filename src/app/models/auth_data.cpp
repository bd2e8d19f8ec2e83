/*
 * Converts a token response between JSON and AuthData. Reading supplies no default for any field,
 * unlike the order models, which replace absent texts with empty ones. toJson writes all eight
 * fields back under the same keys, so the two methods must be changed together.
 */
#include "auth_data.h"

#include "support/json/json_read.h"

// expiresIn comes before refreshExpiresIn, and the token texts share one type too, so a mix-up in
// the argument order would compile.
AuthData::AuthData(QString accessToken, qint64 expiresIn, qint64 refreshExpiresIn,
                   QString refreshToken, QString tokenType, qint64 notBeforePolicy,
                   QString sessionState, QString scope)
    : m_accessToken(std::move(accessToken))
    , m_expiresIn(expiresIn)
    , m_refreshExpiresIn(refreshExpiresIn)
    , m_refreshToken(std::move(refreshToken))
    , m_tokenType(std::move(tokenType))
    , m_notBeforePolicy(notBeforePolicy)
    , m_sessionState(std::move(sessionState))
    , m_scope(std::move(scope))
{}

AuthData AuthData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString accessToken = JsonRead::string(object, "access_token");
    // The lifetimes are durations in seconds, not clock times, and the moment of receipt is not
    // stored here. Whoever needs the expiry time has to note when the response arrived: 300
    // received at 12:00:00 means 12:05:00.
    const qint64 expiresIn = JsonRead::integer(object, "expires_in");
    const qint64 refreshExpiresIn = JsonRead::integer(object, "refresh_expires_in");
    QString refreshToken = JsonRead::string(object, "refresh_token");
    QString tokenType = JsonRead::string(object, "token_type");
    // This key is spelled with hyphens, unlike the underscores of the others; toJson has to use
    // the same spelling for its output to be readable here.
    const qint64 notBeforePolicy = JsonRead::integer(object, "not-before-policy");
    QString sessionState = JsonRead::string(object, "session_state");
    QString scope = JsonRead::string(object, "scope");
    return AuthData(std::move(accessToken), expiresIn, refreshExpiresIn, std::move(refreshToken),
                    std::move(tokenType), notBeforePolicy, std::move(sessionState),
                    std::move(scope));
}

nlohmann::ordered_json AuthData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["access_token"] = m_accessToken.toStdString();
    json["expires_in"] = m_expiresIn;
    json["refresh_expires_in"] = m_refreshExpiresIn;
    json["refresh_token"] = m_refreshToken.toStdString();
    json["token_type"] = m_tokenType.toStdString();
    json["not-before-policy"] = m_notBeforePolicy;
    json["session_state"] = m_sessionState.toStdString();
    json["scope"] = m_scope.toStdString();
    return json;
}
