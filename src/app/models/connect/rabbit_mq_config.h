#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// Broker connection settings handed out by the terminal backend. The password is a credential:
// neither it nor this record's text form belongs in a log line.
class RabbitMQConfig : public JsonSerializableModel
{
public:
    RabbitMQConfig(QString user, QString password, QString vhost, QString host, QString port);

    static RabbitMQConfig fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    RabbitMQConfig withPassword(QString password) const;

    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }
    const QString &vhost() const { return m_vhost; }
    const QString &host() const { return m_host; }
    // A decimal number carried as text.
    const QString &port() const { return m_port; }

private:
    QString m_user;
    QString m_password;
    QString m_vhost;
    QString m_host;
    QString m_port;
};
