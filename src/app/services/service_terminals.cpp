#include "service_terminals.h"

#include <QUuid>

#include "app/services/service_app_context.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "configs/config.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"

ServiceTerminals::ServiceTerminals(std::chrono::milliseconds taskPollInterval)
    : m_taskPollInterval(taskPollInterval)
{}

void ServiceTerminals::init()
{
    ToolsStorage &storage = service<ToolsStorage>();
    if (const std::optional<QString> stored = storage.getStringNullable(keyStorage)) {
        try {
            m_connectData = ConnectResponse::fromJson(JsonParser::parse(stored->toStdString()));
        } catch (const std::exception &e) {
            // Only setData writes this key: a text that does not read was changed from
            // outside. Dropping it makes the next check connect again.
            logE(QStringLiteral("ServiceTerminals: сохранённый ответ connect не читается"), e);
            storage.remove(keyStorage);
        }
    }
    m_terminalId = storage.getString(keyTerminalId);
    if (m_terminalId.isEmpty()) {
        m_terminalId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        storage.putString(keyTerminalId, m_terminalId);
    }
}

QString ServiceTerminals::withoutPasswordText(const ConnectResponse &response)
{
    const ConnectResponse stripped =
        response.withRabbitMqConfig(response.rabbitMqConfig().withPassword(QString()));
    return QString::fromStdString(stripped.toJson().dump());
}

void ServiceTerminals::setData(std::optional<ConnectResponse> connectResponse)
{
    logI(QStringLiteral("Вызван ") +
         (connectResponse ? withoutPasswordText(*connectResponse) : QStringLiteral("null")));
    m_connectData = std::move(connectResponse);
    if (m_connectData)
        service<ToolsStorage>().putString(keyStorage, withoutPasswordText(*m_connectData));
    else
        service<ToolsStorage>().remove(keyStorage);
}

void ServiceTerminals::updateConfig(const TerminalConfigData &data)
{
    logI(QStringLiteral("data [%1]").arg(QString::fromStdString(data.toJson().dump())));
    if (m_connectData)
        m_connectData = m_connectData->withConfig(m_connectData->config().withData(data));
}

void ServiceTerminals::clear()
{
    setData(std::nullopt);
    m_subscribedAt.reset();
    service<ServiceTerminalConnection>().reset();
}

QString ServiceTerminals::getSettingsPin() const
{
    if (m_connectData && m_connectData->config().data() &&
        m_connectData->config().data()->settingsPin())
        return *m_connectData->config().data()->settingsPin();
    return service<Config>().fallbackSettingsPin();
}

bool ServiceTerminals::isOperational() const
{
    return m_connectData && service<ServiceRabbit>().isConsuming() &&
           service<ServiceAppContext>().payload().has_value();
}

void ServiceTerminals::updateSubscribedAt()
{
    m_subscribedAt = service<Clock>().now();
}
