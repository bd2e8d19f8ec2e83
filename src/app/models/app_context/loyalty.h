/*
 * Holds an order's loyalty state as a value that is filled in one go, by the full constructor or
 * by fromJson, and then read through const accessors. There are no setters, so a changed state
 * means building or assigning another object. The accessors for lists and texts return references
 * into the object, which stay valid only while it lives; numbers and flags are returned by value.
 */
#pragma once

#include <QList>
#include <QString>

#include "promotion.h"
#include "recommendation.h"
#include "support/json/json_serializable_model.h"

// The loyalty state of an order: client points, promotions and recommendations.
class Loyalty : public JsonSerializableModel
{
public:
    // Gives empty lists and texts, zero points and both flags off. Order falls back to such an
    // object when its JSON yields no loyalty record.
    Loyalty() = default;
    // The neighbouring number parameters and the two flags convert into one another silently, so a
    // swapped pair still compiles; check the order at every call.
    Loyalty(QList<Recommendation> recommendations, QList<Promotion> promotions,
            QString anonymousGreetingText, QString anonymousLoyaltyText, QString anonymousQrData,
            QString clientGreetingMessage, qint64 clientPointsTotal, qint64 clientPointsAvailable,
            double orderPointsSpent, qint64 orderPointsEarned, qint64 promotionsApplied,
            bool bonusEarnEnabled, bool loyaltyEnabled);

    static Loyalty fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    const QList<Recommendation> &recommendations() const { return m_recommendations; }
    const QList<Promotion> &promotions() const { return m_promotions; }
    const QString &anonymousGreetingText() const { return m_anonymousGreetingText; }
    const QString &anonymousLoyaltyText() const { return m_anonymousLoyaltyText; }
    const QString &anonymousQrData() const { return m_anonymousQrData; }
    const QString &clientGreetingMessage() const { return m_clientGreetingMessage; }
    qint64 clientPointsTotal() const { return m_clientPointsTotal; }
    qint64 clientPointsAvailable() const { return m_clientPointsAvailable; }
    // Points are not money: the POS sends them as a real.
    double orderPointsSpent() const { return m_orderPointsSpent; }
    qint64 orderPointsEarned() const { return m_orderPointsEarned; }
    qint64 promotionsApplied() const { return m_promotionsApplied; }
    bool bonusEarnEnabled() const { return m_bonusEarnEnabled; }
    bool loyaltyEnabled() const { return m_loyaltyEnabled; }

private:
    QList<Recommendation> m_recommendations;
    QList<Promotion> m_promotions;
    QString m_anonymousGreetingText;
    QString m_anonymousLoyaltyText;
    QString m_anonymousQrData;
    QString m_clientGreetingMessage;
    // Without the initialisers from here down, a plain local Loyalty would hold indeterminate
    // numbers and flags, unlike the Qt members above, which construct themselves empty.
    qint64 m_clientPointsTotal = 0;
    qint64 m_clientPointsAvailable = 0;
    double m_orderPointsSpent = 0.0;
    qint64 m_orderPointsEarned = 0;
    qint64 m_promotionsApplied = 0;
    bool m_bonusEarnEnabled = false;
    bool m_loyaltyEnabled = false;
};
