/*
 * Converts the broker settings between JSON and a value object and derives a copy with another
 * password. No field has a default on reading, and toJson writes all five, the password included.
 * Where the output must not carry it, replace it through withPassword first.
 */
#include "rabbit_mq_config.h"

#include "support/json/json_read.h"

RabbitMQConfig::RabbitMQConfig(QString user, QString password, QString vhost, QString host,
                               QString port)
    : m_user(std::move(user))
    , m_password(std::move(password))
    , m_vhost(std::move(vhost))
    , m_host(std::move(host))
    , m_port(std::move(port))
{}

RabbitMQConfig RabbitMQConfig::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString user = JsonRead::string(object, "user");
    QString password = JsonRead::string(object, "password");
    QString vhost = JsonRead::string(object, "vhost");
    QString host = JsonRead::string(object, "host");
    // The port is text here and is written back as a JSON string; code that needs a number has to
    // convert it.
    QString port = JsonRead::string(object, "port");
    return RabbitMQConfig(std::move(user), std::move(password), std::move(vhost), std::move(host),
                          std::move(port));
}

nlohmann::ordered_json RabbitMQConfig::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["user"] = m_user.toStdString();
    json["password"] = m_password.toStdString();
    json["vhost"] = m_vhost.toStdString();
    json["host"] = m_host.toStdString();
    json["port"] = m_port.toStdString();
    return json;
}

RabbitMQConfig RabbitMQConfig::withPassword(QString password) const
{
    // Works on a copy, so the settings it was called on keep their password, while user, vhost,
    // host and port carry over unchanged.
    RabbitMQConfig copy = *this;
    copy.m_password = std::move(password);
    return copy;
}
