#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "order.h"
#include "rounding_rule.h"
#include "support/json/json_serializable_model.h"

// What the guest screen must show now, as the POS terminal describes it. A context is never
// patched: each new one replaces the previous one as a whole.
class AppContext : public JsonSerializableModel
{
public:
    AppContext() = default;
    AppContext(std::optional<QString> terminalId, std::optional<QString> greetingText,
               std::optional<QString> greetingLogoImage, RoundingRule roundingRule,
               QStringList greetingPromoImages, std::optional<QString> currentIikoScreen,
               std::optional<bool> orderOpened, std::optional<Order> order);

    static AppContext fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The cashier is on the payment screen.
    bool isPaymentScreen() const;

    const std::optional<QString> &terminalId() const { return m_terminalId; }
    const std::optional<QString> &greetingText() const { return m_greetingText; }
    const std::optional<QString> &greetingLogoImage() const { return m_greetingLogoImage; }
    RoundingRule roundingRule() const { return m_roundingRule; }
    // Image addresses of the idle screen.
    const QStringList &greetingPromoImages() const { return m_greetingPromoImages; }
    const std::optional<QString> &currentIikoScreen() const { return m_currentIikoScreen; }
    // Absent reads as false.
    const std::optional<bool> &orderOpened() const { return m_orderOpened; }
    const std::optional<Order> &order() const { return m_order; }

private:
    std::optional<QString> m_terminalId;
    std::optional<QString> m_greetingText;
    std::optional<QString> m_greetingLogoImage;
    RoundingRule m_roundingRule = RoundingRule::down;
    QStringList m_greetingPromoImages;
    std::optional<QString> m_currentIikoScreen;
    std::optional<bool> m_orderOpened;
    std::optional<Order> m_order;
};
