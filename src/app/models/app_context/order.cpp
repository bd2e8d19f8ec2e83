/*
 * Builds an order from JSON, writes it back and sums its price. Reading hands each nested record
 * to its own class, and the total takes the same way down, from the order to its positions and
 * from there to products and modifiers. Number and client stay optional through both directions,
 * while loyalty, id and status fall back to empty defaults.
 */
#include "order.h"

#include "support/json/decimal_converter.h"
#include "support/json/json_read.h"
#include "support/json/json_write.h"

Order::Order(QList<OrderItem> orderItems, QString id, std::optional<QString> number,
             Loyalty loyalty, std::optional<Client> client, Decimal discountAmount, QString status)
    : m_orderItems(std::move(orderItems))
    , m_id(std::move(id))
    , m_number(std::move(number))
    , m_loyalty(std::move(loyalty))
    , m_client(std::move(client))
    , m_discountAmount(std::move(discountAmount))
    , m_status(std::move(status))
{}

Order Order::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    auto orderItems = JsonRead::recordList<OrderItem>(object, "orderItems");
    QString id = JsonRead::optionalString(object, "id").value_or(QString());
    auto number = JsonRead::optionalString(object, "number");
    auto loyalty = JsonRead::optionalRecord<Loyalty>(object, "loyalty");
    auto client = JsonRead::optionalRecord<Client>(object, "client");
    Decimal discountAmount = DecimalConverter::read(object, "discountAmount");
    QString status = JsonRead::optionalString(object, "status").value_or(QString());
    // A missing loyalty record is replaced by a default one here, so later code needs no presence
    // check and toJson writes "loyalty" even if the input had none.
    return Order(std::move(orderItems), std::move(id), std::move(number),
                 loyalty ? std::move(*loyalty) : Loyalty(), std::move(client),
                 std::move(discountAmount), std::move(status));
}

nlohmann::ordered_json Order::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["orderItems"] = JsonWrite::recordList(m_orderItems);
    json["id"] = m_id.toStdString();
    // The key is left out when there is no number, which keeps "no number" distinct from an empty
    // one when the JSON is read again.
    if (m_number)
        json["number"] = m_number->toStdString();
    json["loyalty"] = m_loyalty.toJson();
    if (m_client)
        json["client"] = m_client->toJson();
    json["discountAmount"] = DecimalConverter::toJson(m_discountAmount);
    json["status"] = m_status.toStdString();
    return json;
}

bool Order::isPayed() const
{
    // The comparison is case-sensitive, so "closed" and an empty status both count as not paid.
    return m_status == QLatin1String("Closed");
}

Decimal Order::getTotalPrice() const
{
    // Positions of 250 and 100 give 350, even when discountAmount is 50.
    Decimal total;
    for (const OrderItem &item : m_orderItems)
        total += item.getTotalPrice();
    return total;
}
