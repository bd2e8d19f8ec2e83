#include "service_auth.h"

#include <nlohmann/json.hpp>

#include "app/api/auth_rest_client.h"
#include "app/api/request.h"
#include "app/models/errors/api_unknown_error.h"
#include "app/services/service_payloads.h"
#include "configs/config.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/credential_mask.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"

QCoro::Task<> ServiceAuth::init()
{
    const QString key = QString::fromLatin1(kStorageKey);
    const std::optional<QString> stored = co_await service<ToolsCredentialStore>().read(key);
    std::optional<QString> text = stored;
    const bool legacy = !text;
    if (legacy)
        text = service<ToolsStorage>().getStringNullable(key);
    if (!text)
        co_return;
    try {
        const std::string raw = text->toStdString();
        m_authData = AuthData::fromJson(JsonParser::parse(raw));
    } catch (const std::exception &e) {
        logE(QStringLiteral("Сохранённые данные авторизации не читаются"), e);
        co_return;
    }
    if (legacy)
        setAuthData(m_authData);
}

void ServiceAuth::setAuthData(std::optional<AuthData> data)
{
    logI(QStringLiteral("Вызван ") +
         (data ? QString::fromStdString(CredentialMask::mask(data->toJson()).dump()) : QString()));
    m_authData = std::move(data);
    const QString key = QString::fromLatin1(kStorageKey);
    // The plain settings never hold the tokens.
    service<ToolsStorage>().remove(key);
    if (m_authData)
        launch(service<ToolsCredentialStore>().write(
            key, QString::fromStdString(m_authData->toJson().dump())));
    else
        launch(service<ToolsCredentialStore>().remove(key));
}

void ServiceAuth::clear()
{
    setAuthData(std::nullopt);
}

void ServiceAuth::clearApp()
{
    clear();
    service<ServicePayloads>().clear();
}

bool ServiceAuth::isContainsToken() const
{
    return m_authData &&
           (!m_authData->accessToken().isEmpty() || !m_authData->refreshToken().isEmpty());
}

std::optional<QString> ServiceAuth::accessToken() const
{
    if (!m_authData || m_authData->accessToken().isEmpty())
        return std::nullopt;
    return m_authData->accessToken();
}

QCoro::Task<AuthData> ServiceAuth::getNewToken(bool showProgress)
{
    const Config &config = service<Config>();
    Request<AuthData> request(
        [password = config.authPassword(), realm = config.authRealm(),
         username = config.authUsername()]() {
            return service<AuthRestClient>().getToken(password, realm, username);
        },
        false, false);
    if (showProgress)
        request.withProgressDialog();
    const ResponseDetails<AuthData> details = co_await request.send();
    if (details.response) {
        setAuthData(*details.response);
        co_return *details.response;
    }
    rethrowFailure(details, QStringLiteral("Failed auth.getToken"));
}
