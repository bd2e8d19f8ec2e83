/*
 * Holds the current pairing payload in memory and mirrors it as JSON in the storage, so that init
 * can restore it at the next start. Changes go through setData, and clear is setData with nothing.
 */
#include "service_payloads.h"

#include <nlohmann/json.hpp>

#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_storage.h"

ServicePayloads::ServicePayloads(ToolsStorage &storage)
    : m_storage(storage)
{}

void ServicePayloads::init()
{
    const std::optional<QString> stored = m_storage.getStringNullable(keyPayload);
    if (!stored)
        return;
    // Unreadable JSON counts as no payload; removing the key keeps the next start from failing on
    // it again.
    try {
        m_rootPayload = RootPayload::fromJson(JsonParser::parse(stored->toStdString()));
    } catch (const std::exception &e) {
        logE(QStringLiteral("Сохранённый payload не читается, ключ удалён"), e);
        m_rootPayload.reset();
        m_storage.remove(keyPayload);
    }
}

void ServicePayloads::setData(std::optional<RootPayload> rootPayload)
{
    logI(QStringLiteral("Вызван ") + (rootPayload
                                          ? QString::fromStdString(rootPayload->toJson().dump())
                                          : QStringLiteral("null")));
    // The parameter is moved from here, so the code below reads the member.
    m_rootPayload = std::move(rootPayload);
    if (m_rootPayload)
        m_storage.putString(keyPayload, QString::fromStdString(m_rootPayload->toJson().dump()));
    else
        m_storage.remove(keyPayload);
}

void ServicePayloads::clear()
{
    setData(std::nullopt);
}
