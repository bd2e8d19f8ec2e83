/*
 * Converts a product with its modifiers between JSON and a value object, works out its full cost
 * and decides whether it is blank.
 */
#include "product_item.h"

#include "support/json/decimal_converter.h"
#include "support/json/json_read.h"
#include "support/json/json_write.h"

ProductItem::ProductItem(QString name, Decimal quantity, Decimal price, Decimal cost,
                         QList<ModifierItem> modifiers)
    : m_name(std::move(name))
    , m_quantity(std::move(quantity))
    , m_price(std::move(price))
    , m_cost(std::move(cost))
    , m_modifiers(std::move(modifiers))
{}

ProductItem ProductItem::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    QString name = JsonRead::optionalString(object, "name").value_or(QString());
    Decimal quantity = DecimalConverter::read(object, "quantity");
    Decimal price = DecimalConverter::read(object, "price");
    Decimal cost = DecimalConverter::read(object, "cost");
    auto modifiers = JsonRead::recordList<ModifierItem>(object, "modifiers");
    return ProductItem(std::move(name), std::move(quantity), std::move(price), std::move(cost),
                       std::move(modifiers));
}

nlohmann::ordered_json ProductItem::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = m_name.toStdString();
    json["quantity"] = DecimalConverter::toJson(m_quantity);
    json["price"] = DecimalConverter::toJson(m_price);
    json["cost"] = DecimalConverter::toJson(m_cost);
    json["modifiers"] = JsonWrite::recordList(m_modifiers);
    return json;
}

Decimal ProductItem::getTotalPrice() const
{
    // The product's cost is not multiplied by quantity here. A cost of 300 with modifiers costing
    // 40 and 10 gives 350.
    return m_cost + ModifierItem::getTotalPrice(m_modifiers);
}

bool ProductItem::isEmpty() const
{
    // Built once, on the first call, and reused by later calls, so the comparison below does not
    // construct a Decimal each time.
    static const Decimal kOne(1);
    // Cost takes no part in the test: an unnamed product without modifiers, at quantity 1 and
    // price 0, is empty whatever its cost. Quantity 2, or a single modifier, makes it non-empty.
    return m_name.isEmpty() && m_modifiers.isEmpty() &&
           (m_quantity.isZero() || m_quantity == kOne) && m_price.isZero();
}
