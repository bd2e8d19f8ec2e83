/*
 * Reads the message envelope and picks the type of its data from the method text. Config updates
 * and tasks become typed records, and other methods keep their raw JSON. The query methods and
 * toJson() then work from the stored method and the variant's current alternative.
 */
#include "rabbit_message.h"

#include "support/json/json_read.h"

RabbitMessage::RabbitMessage(QString method, Data data)
    : m_method(std::move(method))
    , m_data(std::move(data))
{}

RabbitMessage RabbitMessage::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonRead;
    const auto &o = object(json);
    QString method = string(o, "method");
    // Fetched before the method is compared, so messages with an unknown method must pass this
    // step as well.
    const auto &data = objectAt(o, "data");
    if (method == kMethodUpdateConfig)
        return RabbitMessage(std::move(method),
                             nested("data", [&] { return UpdateConfigData::fromJson(data); }));
    if (method == kMethodCreateTask) {
        return RabbitMessage(std::move(method), nested("data", [&] {
                                 // The task's own method is peeked at first because the reader has
                                 // to be chosen before parsing: a ping without "payload" would
                                 // fail in the full reader. With "guest_screen_ping" the lenient
                                 // reader runs; with "gs_update_context", or no method, the full
                                 // one.
                                 const QString taskMethod =
                                     optionalString(data, "method").value_or(QString());
                                 return taskMethod == CreateTaskData::kMethodGuestScreenPing
                                            ? CreateTaskData::fromJsonPing(data)
                                            : CreateTaskData::fromJson(data);
                             }));
    }
    // Copies the object, so the message doesn't depend on the parsed document staying alive.
    return RabbitMessage(std::move(method), data);
}

nlohmann::ordered_json RabbitMessage::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["method"] = m_method.toStdString();
    json["data"] = std::visit(
        [](const auto &data) -> nlohmann::ordered_json {
            // The raw alternative has no toJson(), so the choice must be made at compile time; a
            // plain if would not compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(data)>, nlohmann::ordered_json>)
                return data;
            else
                return data.toJson();
        },
        m_data);
    return json;
}

bool RabbitMessage::isConfigUpdate() const
{
    return m_method == kMethodUpdateConfig;
}

bool RabbitMessage::isGuestScreenPing() const
{
    // get_if gives null when the variant holds another type, so a config update or an unknown
    // method answers false here instead of throwing.
    const auto *task = std::get_if<CreateTaskData>(&m_data);
    return task && task->isGuestScreenPing();
}

bool RabbitMessage::isGsUpdateContext() const
{
    const auto *task = std::get_if<CreateTaskData>(&m_data);
    return task && task->isGsUpdateContext();
}
