#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "client.h"
#include "loyalty.h"
#include "order_item.h"
#include "support/json/decimal.h"
#include "support/json/json_serializable_model.h"

// The order open at the POS terminal.
class Order : public JsonSerializableModel
{
public:
    Order() = default;
    Order(QList<OrderItem> orderItems, QString id, std::optional<QString> number, Loyalty loyalty,
          std::optional<Client> client, Decimal discountAmount, QString status);

    static Order fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // Paid: the status is exactly "Closed".
    bool isPayed() const;
    // The sum of every position's products and modifiers, before discount, spent points and
    // rounding.
    Decimal getTotalPrice() const;

    // In display order.
    const QList<OrderItem> &orderItems() const { return m_orderItems; }
    const QString &id() const { return m_id; }
    const std::optional<QString> &number() const { return m_number; }
    const Loyalty &loyalty() const { return m_loyalty; }
    // Absent for an anonymous guest.
    const std::optional<Client> &client() const { return m_client; }
    const Decimal &discountAmount() const { return m_discountAmount; }
    const QString &status() const { return m_status; }

private:
    QList<OrderItem> m_orderItems;
    QString m_id;
    std::optional<QString> m_number;
    Loyalty m_loyalty;
    std::optional<Client> m_client;
    Decimal m_discountAmount;
    QString m_status;
};
