/*
 * Converts a modifier between JSON and a value object, and adds up the costs of a modifier list
 * for the product and position totals.
 */
#include "modifier_item.h"

#include "support/json/decimal_converter.h"
#include "support/json/json_read.h"

ModifierItem::ModifierItem(QString name, Decimal quantity, Decimal price, Decimal cost)
    : m_name(std::move(name))
    , m_quantity(std::move(quantity))
    , m_price(std::move(price))
    , m_cost(std::move(cost))
{}

ModifierItem ModifierItem::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // An absent name becomes an empty string, so toJson then writes an empty "name" instead of
    // leaving the key out.
    QString name = JsonRead::optionalString(object, "name").value_or(QString());
    Decimal quantity = DecimalConverter::read(object, "quantity");
    Decimal price = DecimalConverter::read(object, "price");
    Decimal cost = DecimalConverter::read(object, "cost");
    return ModifierItem(std::move(name), std::move(quantity), std::move(price), std::move(cost));
}

nlohmann::ordered_json ModifierItem::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = m_name.toStdString();
    json["quantity"] = DecimalConverter::toJson(m_quantity);
    json["price"] = DecimalConverter::toJson(m_price);
    json["cost"] = DecimalConverter::toJson(m_cost);
    return json;
}

Decimal ModifierItem::getTotalPrice(const QList<ModifierItem> &modifiers)
{
    Decimal total;
    // Takes each cost as it stands and multiplies nothing by quantity: a modifier with quantity 2,
    // price 30 and cost 60 adds 60, not 120.
    for (const ModifierItem &modifier : modifiers)
        total += modifier.cost();
    return total;
}
