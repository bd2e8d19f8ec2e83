/*
 * Reads and writes one order position and adds up its price. A primary product is present in each
 * position, as an empty one if the JSON gave none, while the secondary stays optional. The amounts
 * come from ProductItem and ModifierItem; this class only combines them.
 */
#include "order_item.h"

#include "support/json/json_read.h"
#include "support/json/json_write.h"

OrderItem::OrderItem(qint64 itemType, ProductItem primary, std::optional<ProductItem> secondary,
                     QList<ModifierItem> modifiers)
    : m_itemType(itemType)
    , m_primary(std::move(primary))
    , m_secondary(std::move(secondary))
    , m_modifiers(std::move(modifiers))
{}

OrderItem OrderItem::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    // 0 stands for a missing type as well as for a 0 that was sent; the two can't be told apart
    // later.
    const qint64 itemType = JsonRead::optionalInteger(object, "itemType").value_or(0);
    auto primary = JsonRead::optionalRecord<ProductItem>(object, "primary");
    auto secondary = JsonRead::optionalRecord<ProductItem>(object, "secondary");
    auto modifiers = JsonRead::recordList<ModifierItem>(object, "modifiers");
    return OrderItem(itemType, primary ? std::move(*primary) : ProductItem(), std::move(secondary),
                     std::move(modifiers));
}

nlohmann::ordered_json OrderItem::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["itemType"] = m_itemType;
    json["primary"] = m_primary.toJson();
    if (m_secondary)
        json["secondary"] = m_secondary->toJson();
    json["modifiers"] = JsonWrite::recordList(m_modifiers);
    return json;
}

Decimal OrderItem::getTotalPrice() const
{
    // Each product total already includes that product's own modifiers, so m_modifiers adds just
    // those attached to the position. A primary of 200, position modifiers of 30 and a secondary
    // of 150 give 380.
    Decimal total = m_primary.getTotalPrice() + ModifierItem::getTotalPrice(m_modifiers);
    if (m_secondary)
        total += m_secondary->getTotalPrice();
    return total;
}
