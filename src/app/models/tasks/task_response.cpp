/*
 * Reads the backend's answer to a task and can write it back. Identity, status and timestamps are
 * read without fallbacks, while payload and result may be absent. Those two stay raw JSON, so
 * their content is left for the caller to interpret.
 */
#include "task_response.h"

#include "support/json/json_read.h"

TaskResponse::TaskResponse(QString id, QString terminalId, QString componentKey,
                           qint64 relativeExpiration, QString method,
                           std::optional<nlohmann::ordered_json> payload, qint64 status,
                           std::optional<nlohmann::ordered_json> result, QString updatedAt,
                           QString createdAt)
    : m_id(std::move(id))
    , m_terminalId(std::move(terminalId))
    , m_componentKey(std::move(componentKey))
    , m_relativeExpiration(relativeExpiration)
    , m_method(std::move(method))
    , m_payload(std::move(payload))
    , m_status(status)
    , m_result(std::move(result))
    , m_updatedAt(std::move(updatedAt))
    , m_createdAt(std::move(createdAt))
{}

TaskResponse TaskResponse::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonRead;
    const auto &o = object(json);
    QString id = string(o, "id");
    QString terminalId = string(o, "terminal_id");
    QString componentKey = string(o, "component_key");
    const qint64 relativeExpiration = integer(o, "relative_expiration");
    QString method = string(o, "method");
    // Left empty when no payload object is found, which keeps "no payload" distinct from an empty
    // object.
    std::optional<nlohmann::ordered_json> payload;
    // The value is copied out of the source document, so the response remains valid after that
    // document is gone.
    if (const auto *value = optionalObject(o, "payload"))
        payload = *value;
    // Kept as the bare number; no value is rejected or given a meaning here.
    const qint64 status = integer(o, "status");
    std::optional<nlohmann::ordered_json> result;
    // A result may be of any JSON type, so false, 0 and [] are all kept. Only a missing key or
    // null counts as no result.
    if (const auto *value = find(o, "result"); value && !value->is_null())
        result = *value;
    // Both timestamps stay text and are not checked as dates, so they are written back unchanged.
    QString updatedAt = string(o, "updated_at");
    QString createdAt = string(o, "created_at");
    return TaskResponse(std::move(id), std::move(terminalId), std::move(componentKey),
                        relativeExpiration, std::move(method), std::move(payload), status,
                        std::move(result), std::move(updatedAt), std::move(createdAt));
}

nlohmann::ordered_json TaskResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = m_id.toStdString();
    json["terminal_id"] = m_terminalId.toStdString();
    json["component_key"] = m_componentKey.toStdString();
    json["relative_expiration"] = m_relativeExpiration;
    json["method"] = m_method.toStdString();
    if (m_payload)
        json["payload"] = *m_payload;
    json["status"] = m_status;
    // A result that came in as null was stored as absent, so the key is left out here and not
    // written as null.
    if (m_result)
        json["result"] = *m_result;
    json["updated_at"] = m_updatedAt.toStdString();
    json["created_at"] = m_createdAt.toStdString();
    return json;
}
