/*
 * Reads and writes a client as a JSON object of five strings, using the same keys in both
 * directions.
 */
#include "client.h"

#include "support/json/json_read.h"

// All five parameters have the same type, so a swapped pair compiles unnoticed; fromJson() passes
// them in this order.
Client::Client(QString name, QString surname, QString phoneNumber, QString cardNumber,
               QString imageUrl)
    : m_name(std::move(name))
    , m_surname(std::move(surname))
    , m_phoneNumber(std::move(phoneNumber))
    , m_cardNumber(std::move(cardNumber))
    , m_imageUrl(std::move(imageUrl))
{}

Client Client::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // A missing field becomes an empty string, so later code can't tell "not sent" from "sent
    // empty".
    QString name = JsonRead::optionalString(object, "name").value_or(QString());
    QString surname = JsonRead::optionalString(object, "surname").value_or(QString());
    QString phoneNumber = JsonRead::optionalString(object, "phoneNumber").value_or(QString());
    QString cardNumber = JsonRead::optionalString(object, "cardNumber").value_or(QString());
    QString imageUrl = JsonRead::optionalString(object, "imageUrl").value_or(QString());
    return Client(std::move(name), std::move(surname), std::move(phoneNumber),
                  std::move(cardNumber), std::move(imageUrl));
}

nlohmann::ordered_json Client::toJson() const
{
    // Every field is written, even when empty: a client read without "surname" is written back
    // with "surname" set to "".
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = m_name.toStdString();
    json["surname"] = m_surname.toStdString();
    json["phoneNumber"] = m_phoneNumber.toStdString();
    json["cardNumber"] = m_cardNumber.toStdString();
    json["imageUrl"] = m_imageUrl.toStdString();
    return json;
}
