#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "app/models/app_context/app_context.h"

// The POS terminal as the cashier drives it: an order that is opened, filled, discounted, paid
// and closed, and the loyalty state around it. Each command changes this state; context()
// describes it the way the POS plugin sends it to the screen.
class SimPos
{
public:
    static inline const QString kEditScreen = QStringLiteral("OrderEditScreen");
    static inline const QString kPayScreen = QStringLiteral("OrderPayScreen");
    static inline const QString kIdleScreen = QStringLiteral("OrdersScreen");

    // The commands that change the context; apply() accepts exactly these.
    static const QStringList &commands();

    explicit SimPos(QString terminalId);

    // One command object {"do": "<command>", ...}. Throws std::invalid_argument naming the
    // command and the field that is wrong; the state is then unchanged.
    void apply(const nlohmann::ordered_json &step);

    AppContext context() const;

private:
    struct Position
    {
        QString name;
        Decimal quantity;
        Decimal price;
        QList<ModifierItem> modifiers;
    };

    void setup(const nlohmann::ordered_json &step);
    void open(const nlohmann::ordered_json &step);
    void add(const nlohmann::ordered_json &step);
    void remove(const nlohmann::ordered_json &step);
    void identifyClient(const nlohmann::ordered_json &step);
    void discount(const nlohmann::ordered_json &step);
    void requireOpenOrder(const char *command) const;
    Decimal total() const;
    qint64 pointsEarned() const;

    QString m_terminalId;
    // Idle screen and loyalty programme settings, from "setup".
    RoundingRule m_roundingRule = RoundingRule::down;
    QStringList m_greetingPromoImages;
    QString m_anonymousGreeting;
    QString m_anonymousLoyaltyText;
    QString m_anonymousQrData;
    QList<Promotion> m_promotions;
    QList<Recommendation> m_recommendations;
    qint64 m_earnPercent = 5;
    // The order at hand.
    QString m_screen = kIdleScreen;
    bool m_orderOpened = false;
    QString m_orderId;
    QString m_orderNumber;
    QList<Position> m_positions;
    std::optional<Client> m_client;
    QString m_clientGreeting;
    qint64 m_clientPointsTotal = 0;
    Decimal m_discount;
    qint64 m_promotionsApplied = 0;
    double m_pointsSpent = 0;
    bool m_paid = false;
};
