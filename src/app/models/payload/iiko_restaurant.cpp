/*
 * Converts the restaurant's three descriptive strings between JSON and the record, with the same
 * keys in both directions.
 */
#include "iiko_restaurant.h"

#include "support/json/json_read.h"

// All three parameters are QString, so swapped arguments would still compile; the order is name,
// company, address.
IikoRestaurant::IikoRestaurant(QString name, QString companyName, QString address)
    : m_name(std::move(name))
    , m_companyName(std::move(companyName))
    , m_address(std::move(address))
{}

IikoRestaurant IikoRestaurant::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString name = JsonRead::string(object, "name");
    QString companyName = JsonRead::string(object, "company_name");
    QString address = JsonRead::string(object, "address");
    return IikoRestaurant(std::move(name), std::move(companyName), std::move(address));
}

nlohmann::ordered_json IikoRestaurant::toJson() const
{
    // ordered_json keeps insertion order, so the keys appear in the text in the order assigned
    // below.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = m_name.toStdString();
    json["company_name"] = m_companyName.toStdString();
    json["address"] = m_address.toStdString();
    return json;
}
