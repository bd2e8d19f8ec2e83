/*
 * Declares a client record of five plain strings that is filled at construction and then only read
 * through its accessors.
 */
#pragma once

#include <QString>

#include "support/json/json_serializable_model.h"

// The identified loyalty client of an order.
class Client : public JsonSerializableModel
{
public:
    // Leaves all strings empty.
    Client() = default;
    Client(QString name, QString surname, QString phoneNumber, QString cardNumber,
           QString imageUrl);

    static Client fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The accessors return references to members, so a result must not be kept longer than the
    // client itself.
    const QString &name() const { return m_name; }
    const QString &surname() const { return m_surname; }
    const QString &phoneNumber() const { return m_phoneNumber; }
    const QString &cardNumber() const { return m_cardNumber; }
    const QString &imageUrl() const { return m_imageUrl; }

private:
    QString m_name;
    QString m_surname;
    QString m_phoneNumber;
    QString m_cardNumber;
    QString m_imageUrl;
};
