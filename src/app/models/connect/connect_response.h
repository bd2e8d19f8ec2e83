#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include "rabbit_mq_config.h"
#include "support/json/json_serializable_model.h"
#include "terminal_config.h"

// The answer of the connect call: the screen's registration, its configuration and the
// broker settings. Its text form holds the broker password.
class ConnectResponse : public JsonSerializableModel
{
public:
    ConnectResponse(QString id, qint64 number, RabbitMQConfig rabbitMqConfig, TerminalConfig config,
                    nlohmann::ordered_json attributes, nlohmann::ordered_json tasks);

    static ConnectResponse fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    ConnectResponse withRabbitMqConfig(RabbitMQConfig rabbitMqConfig) const;
    ConnectResponse withConfig(TerminalConfig config) const;

    const QString &id() const { return m_id; }
    qint64 number() const { return m_number; }
    const RabbitMQConfig &rabbitMqConfig() const { return m_rabbitMqConfig; }
    const TerminalConfig &config() const { return m_config; }
    // Both lists are kept exactly as received.
    const nlohmann::ordered_json &attributes() const { return m_attributes; }
    const nlohmann::ordered_json &tasks() const { return m_tasks; }

private:
    QString m_id;
    qint64 m_number;
    RabbitMQConfig m_rabbitMqConfig;
    TerminalConfig m_config;
    nlohmann::ordered_json m_attributes;
    nlohmann::ordered_json m_tasks;
};
