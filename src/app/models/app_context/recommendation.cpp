/*
 * Converts a recommended dish between JSON and a value object. Absent texts become empty strings,
 * and toJson writes every field, so an absent text comes back out as an empty one. Price and
 * weight go through DecimalConverter in both directions.
 */
#include "recommendation.h"

#include "support/json/decimal_converter.h"
#include "support/json/json_read.h"
#include "support/json/json_write.h"

// Arguments are taken by value and moved into the members, so fromJson can hand over its locals
// without copying the texts.
Recommendation::Recommendation(QString name, QStringList tags, QString imageUrl, Decimal price,
                               Decimal weight, QString weightType)
    : m_name(std::move(name))
    , m_tags(std::move(tags))
    , m_imageUrl(std::move(imageUrl))
    , m_price(std::move(price))
    , m_weight(std::move(weight))
    , m_weightType(std::move(weightType))
{}

Recommendation Recommendation::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString name = JsonRead::optionalString(object, "name").value_or(QString());
    QStringList tags = JsonRead::stringList(object, "tags");
    QString imageUrl = JsonRead::optionalString(object, "imageUrl").value_or(QString());
    Decimal price = DecimalConverter::read(object, "price");
    Decimal weight = DecimalConverter::read(object, "weight");
    // The unit is kept as plain text and the weight is not converted to fit it, so the two values
    // have to be used together.
    QString weightType = JsonRead::optionalString(object, "weightType").value_or(QString());
    return Recommendation(std::move(name), std::move(tags), std::move(imageUrl), std::move(price),
                          std::move(weight), std::move(weightType));
}

nlohmann::ordered_json Recommendation::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of the keys in the output.
    json["name"] = m_name.toStdString();
    json["tags"] = JsonWrite::stringList(m_tags);
    json["imageUrl"] = m_imageUrl.toStdString();
    json["price"] = DecimalConverter::toJson(m_price);
    json["weight"] = DecimalConverter::toJson(m_weight);
    json["weightType"] = m_weightType.toStdString();
    return json;
}
