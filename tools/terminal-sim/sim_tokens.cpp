/*
 * Issues random opaque tokens and remembers when each one expires. A grant either checks the
 * configured credentials or spends a refresh token, and both paths end in issue(), which records
 * the new pair in two expiry maps. authorizes() only looks a token up in the access map, so a
 * refresh token is not accepted as a bearer token. Expiry is judged against the injected clock at
 * lookup time.
 */
#include "sim_tokens.h"

#include <QUuid>

namespace {

QString newToken()
{
    // Two UUIDs of 32 hex digits each, without dashes, give a token of 64 characters.
    return QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

SimTokens::SimTokens(QString username, QString password, qint64 accessSeconds,
                     std::function<QDateTime()> now)
    : m_username(std::move(username))
    , m_password(std::move(password))
    , m_accessSeconds(accessSeconds)
    , m_now(std::move(now))
{}

std::optional<AuthData> SimTokens::grant(const QHash<QString, QString> &form)
{
    const QString grantType = form.value(QStringLiteral("grant_type"));
    if (grantType == QLatin1String("password")) {
        // An empty configured password never matches: the simulator refuses to run open.
        if (m_password.isEmpty() || form.value(QStringLiteral("username")) != m_username ||
            form.value(QStringLiteral("password")) != m_password)
            return std::nullopt;
        return issue();
    }
    if (grantType == QLatin1String("refresh_token")) {
        const QString refresh = form.value(QStringLiteral("refresh_token"));
        const auto it = m_refreshExpiry.constFind(refresh);
        // An expiry equal to the current time already counts as expired.
        if (it == m_refreshExpiry.constEnd() || *it <= m_now())
            return std::nullopt;
        // A refresh token is good for one swap.
        m_refreshExpiry.remove(refresh);
        return issue();
    }
    return std::nullopt;
}

bool SimTokens::authorizes(const QString &header) const
{
    static const QString prefix = QStringLiteral("Bearer ");
    if (!header.startsWith(prefix))
        return false;
    const auto it = m_accessExpiry.constFind(header.mid(prefix.size()));
    return it != m_accessExpiry.constEnd() && *it > m_now();
}

AuthData SimTokens::issue()
{
    // One clock reading serves both expiries, so they count from the same instant.
    const QDateTime now = m_now();
    const QString access = newToken();
    const QString refresh = newToken();
    m_accessExpiry.insert(access, now.addSecs(m_accessSeconds));
    m_refreshExpiry.insert(refresh, now.addSecs(kRefreshSeconds));
    return AuthData(access, m_accessSeconds, kRefreshSeconds, refresh, QStringLiteral("Bearer"), 0,
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    QStringLiteral("profile email"));
}
