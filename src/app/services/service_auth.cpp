/*
 * Holds the login tokens in memory and mirrors them to the credential store. Every change after
 * loading passes through setAuthData(), which updates the member at once and launches the store
 * access without waiting for it. When a login is refused, onLoginRefused() drops the tokens and
 * starts a chain of timed attempts: scheduleRelogin() arms the timer, relogin() asks for a token,
 * and a failure arms it again with a longer delay. A successful getNewToken() from anywhere ends
 * that chain.
 */
#include "service_auth.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include "app/api/auth_rest_client.h"
#include "app/api/request.h"
#include "app/models/errors/api_unknown_error.h"
#include "app/services/log_values.h"
#include "configs/config.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/credential_mask.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"
#include "support/utils/one_shot.h"

ServiceAuth::ServiceAuth(Collaborators collaborators, std::chrono::milliseconds reloginFirstDelay,
                         std::chrono::milliseconds reloginMaxDelay)
    : m_with(std::move(collaborators))
    , m_reloginFirstDelay(reloginFirstDelay)
    , m_reloginMaxDelay(reloginMaxDelay)
    , m_reloginDelay(reloginFirstDelay)
{}

QCoro::Task<> ServiceAuth::init()
{
    const QString key = QString::fromLatin1(kStorageKey);
    const std::optional<QString> stored = co_await m_with.credentials.read(key);
    std::optional<QString> text = stored;
    // Nothing in the credential store means the data may still be in the plain settings, and it is
    // then moved over by the setAuthData() call at the end.
    const bool legacy = !text;
    if (legacy)
        text = m_with.storage.getStringNullable(key);
    if (!text)
        co_return;
    try {
        const std::string raw = text->toStdString();
        m_authData = AuthData::fromJson(JsonParser::parse(raw));
    } catch (const std::exception &e) {
        logE(QStringLiteral("Сохранённые данные авторизации не читаются"), e);
        // Unreadable data is left where it is stored, and m_authData is not touched.
        co_return;
    }
    if (legacy)
        setAuthData(m_authData);
}

void ServiceAuth::setAuthData(std::optional<AuthData> data)
{
    // Logged before the move below empties `data`, and through CredentialMask because the JSON
    // contains the tokens.
    logI(QStringLiteral("Вызван ") +
         (data ? QString::fromStdString(CredentialMask::mask(data->toJson()).dump()) : QString()));
    m_authData = std::move(data);
    const QString key = QString::fromLatin1(kStorageKey);
    // The plain settings never hold the tokens.
    m_with.storage.remove(key);
    if (m_authData)
        launch(m_with.credentials.write(key, QString::fromStdString(m_authData->toJson().dump())));
    else
        launch(m_with.credentials.remove(key));
}

void ServiceAuth::clear()
{
    setAuthData(std::nullopt);
}

// Either token is enough: with only a refresh token this is true, while accessToken() still
// returns nothing.
bool ServiceAuth::isContainsToken() const
{
    return m_authData &&
           (!m_authData->accessToken().isEmpty() || !m_authData->refreshToken().isEmpty());
}

std::optional<QString> ServiceAuth::accessToken() const
{
    // An empty token is reported as absent, so callers have one case to test instead of two.
    if (!m_authData || m_authData->accessToken().isEmpty())
        return std::nullopt;
    return m_authData->accessToken();
}

// Returns normally only with a response in hand; relogin() relies on this and takes an exception
// as the sign of failure.
QCoro::Task<AuthData> ServiceAuth::getNewToken(bool showProgress)
{
    const Config &config = m_with.config;
    Request<AuthData> request(
        m_with.requests,
        [&client = m_with.client, password = config.authPassword(), realm = config.authRealm(),
         username = config.authUsername()]() { return client.getToken(password, realm, username); },
        false, false);
    if (showProgress)
        request.withProgressDialog();
    const ResponseDetails<AuthData> details = co_await request.send();
    if (details.response) {
        // The new tokens are in place before loginRestored is emitted, so a slot connected to it
        // can already read them through accessToken().
        setAuthData(*details.response);
        // Any login ends the pause after a refusal, also one asked for by staff.
        if (isReloginPending()) {
            // Dropping the timer cancels an attempt still to come, and resetting the delay lets a
            // later refusal start from the short wait again.
            m_reloginTimer.reset();
            m_reloginDelay = m_reloginFirstDelay;
            logI(QStringLiteral("Auth: вход восстановлен"));
            Q_EMIT loginRestored();
        }
        co_return *details.response;
    }
    rethrowFailure(details, QStringLiteral("Failed auth.getToken"));
}

void ServiceAuth::onLoginRefused()
{
    // The tokens go on each refusal, but a chain of attempts already under way is left alone: a
    // second one would reset its timer and run beside it.
    clear();
    if (isReloginPending())
        return;
    logE(
        QStringLiteral("Auth: вход отклонён, токен забыт, привязка сохранена, повторный вход через "
                       "delaySec[%1]")
            .arg(LogValues::seconds(m_reloginDelay)));
    scheduleRelogin();
}

void ServiceAuth::scheduleRelogin()
{
    armOneShot(this, m_reloginTimer, m_reloginDelay, [this] { launch(relogin()); });
}

QCoro::Task<> ServiceAuth::relogin()
{
    QPointer<ServiceAuth> self(this);
    m_isReloginRunning = true;
    std::optional<QString> failure;
    try {
        co_await getNewToken(false);
    } catch (const std::exception &e) {
        // Only the text is kept, because the exception ends with the handler and the members may
        // not be touched until `self` has been checked.
        failure = errorText(e);
    }
    if (!self)
        co_return;
    m_isReloginRunning = false;
    // On success there is nothing left to do, since getNewToken() has already handled the timer
    // and the delay.
    if (!failure)
        co_return;
    // Doubles up to the limit: a first delay of 5 s and a maximum of 60 s would give waits of 5,
    // 10, 20, 40, 60 and then 60 again.
    m_reloginDelay = std::min(m_reloginDelay * 2, m_reloginMaxDelay);
    logE(QStringLiteral("Auth: повторный вход не удался, следующая попытка через delaySec[%1]")
             .arg(LogValues::seconds(m_reloginDelay)),
         *failure);
    scheduleRelogin();
}
