/*
 * Reads the answer of the connect call, writes it back and derives changed copies. The broker and
 * terminal settings are parsed by their own classes, whereas attributes and tasks are held as raw
 * JSON and go back out without being interpreted. There are no setters, so the two with-methods
 * are the way to replace one part and keep the rest.
 */
#include "connect_response.h"

#include "support/json/json_read.h"

ConnectResponse::ConnectResponse(QString id, qint64 number, RabbitMQConfig rabbitMqConfig,
                                 TerminalConfig config, nlohmann::ordered_json attributes,
                                 nlohmann::ordered_json tasks)
    : m_id(std::move(id))
    , m_number(number)
    , m_rabbitMqConfig(std::move(rabbitMqConfig))
    , m_config(std::move(config))
    , m_attributes(std::move(attributes))
    , m_tasks(std::move(tasks))
{}

ConnectResponse ConnectResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString id = JsonRead::string(object, "id");
    const qint64 number = JsonRead::integer(object, "number");
    auto rabbitMqConfig = JsonRead::record<RabbitMQConfig>(object, "rabbit_mq_config");
    auto config = JsonRead::record<TerminalConfig>(object, "config");
    // Both lists are copied into the constructor's by-value parameters, so the response owns its
    // data and does not depend on the input document afterwards.
    const auto &attributes = JsonRead::list(object, "attributes");
    const auto &tasks = JsonRead::list(object, "tasks");
    return ConnectResponse(std::move(id), number, std::move(rabbitMqConfig), std::move(config),
                           attributes, tasks);
}

nlohmann::ordered_json ConnectResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = m_id.toStdString();
    json["number"] = m_number;
    json["rabbit_mq_config"] = m_rabbitMqConfig.toJson();
    json["config"] = m_config.toJson();
    json["attributes"] = m_attributes;
    json["tasks"] = m_tasks;
    return json;
}

ConnectResponse ConnectResponse::withRabbitMqConfig(RabbitMQConfig rabbitMqConfig) const
{
    // Copies the whole response, raw lists included, and changes the copy. This object stays as it
    // was, so a caller that ignores the result has changed nothing.
    ConnectResponse copy = *this;
    copy.m_rabbitMqConfig = std::move(rabbitMqConfig);
    return copy;
}

ConnectResponse ConnectResponse::withConfig(TerminalConfig config) const
{
    // Since each call returns a complete response, this can be chained with withRabbitMqConfig to
    // replace both parts.
    ConnectResponse copy = *this;
    copy.m_config = std::move(config);
    return copy;
}
