/*
 * Adds the remaining seconds to the pairing data and converts both between JSON and the record.
 * The inner object is left to PayloadData.
 */
#include "root_payload.h"

#include "support/json/json_read.h"

RootPayload::RootPayload(qint64 secondsLeft, PayloadData payload)
    : m_secondsLeft(secondsLeft)
    , m_payload(std::move(payload))
{}

RootPayload RootPayload::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    const qint64 secondsLeft = JsonRead::integer(object, "seconds_left");
    auto payload = JsonRead::record<PayloadData>(object, "payload");
    return RootPayload(secondsLeft, std::move(payload));
}

nlohmann::ordered_json RootPayload::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Written back exactly as read: nothing here counts the seconds down, so a stored payload
    // keeps the old number.
    json["seconds_left"] = m_secondsLeft;
    json["payload"] = m_payload.toJson();
    return json;
}
