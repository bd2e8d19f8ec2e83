/*
 * Builds the body of a task request and writes it as JSON, with the payload converting itself.
 */
#include "task_data.h"

#include <nlohmann/json.hpp>

TaskData::TaskData(QString method, qint64 relativeExpiration, TaskPayload payload)
    : m_method(std::move(method))
    , m_relativeExpiration(relativeExpiration)
    , m_payload(std::move(payload))
{}

TaskData TaskData::guestScreenPing()
{
    // The three empty strings are still written, so a ping's payload has all its keys, each with
    // the value "".
    return TaskData(kMethodPing, kRelativeExpirationSeconds, TaskPayload({}, {}, {}));
}

nlohmann::ordered_json TaskData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["method"] = m_method.toStdString();
    json["relative_expiration"] = m_relativeExpiration;
    json["payload"] = m_payload.toJson();
    return json;
}
