/*
 * Converts an order's loyalty data between JSON and a value object: two lists of nested records,
 * four texts, five point or promotion figures and two switches. fromJson() gathers everything into
 * locals and hands it to the constructor at the end, so an exception while reading yields no
 * partial object. Missing scalar fields get neutral defaults, and toJson() writes these out like
 * received values.
 */
#include "loyalty.h"

#include "support/json/json_read.h"
#include "support/json/json_write.h"

// Four strings, then several numbers and two bools stand side by side, and C++ converts between
// the numeric types silently. A changed order here has to be repeated in fromJson(), as the
// compiler may not report a mismatch.
Loyalty::Loyalty(QList<Recommendation> recommendations, QList<Promotion> promotions,
                 QString anonymousGreetingText, QString anonymousLoyaltyText,
                 QString anonymousQrData, QString clientGreetingMessage, qint64 clientPointsTotal,
                 qint64 clientPointsAvailable, double orderPointsSpent, qint64 orderPointsEarned,
                 qint64 promotionsApplied, bool bonusEarnEnabled, bool loyaltyEnabled)
    : m_recommendations(std::move(recommendations))
    , m_promotions(std::move(promotions))
    , m_anonymousGreetingText(std::move(anonymousGreetingText))
    , m_anonymousLoyaltyText(std::move(anonymousLoyaltyText))
    , m_anonymousQrData(std::move(anonymousQrData))
    , m_clientGreetingMessage(std::move(clientGreetingMessage))
    , m_clientPointsTotal(clientPointsTotal)
    , m_clientPointsAvailable(clientPointsAvailable)
    , m_orderPointsSpent(orderPointsSpent)
    , m_orderPointsEarned(orderPointsEarned)
    , m_promotionsApplied(promotionsApplied)
    , m_bonusEarnEnabled(bonusEarnEnabled)
    , m_loyaltyEnabled(loyaltyEnabled)
{}

Loyalty Loyalty::fromJson(const nlohmann::ordered_json &json)
{
    using namespace JsonRead;
    // This is JsonRead::object(), found through the using-directive above, as are the other
    // readers below.
    const auto &o = object(json);
    auto recommendations = recordList<Recommendation>(o, "recommendations");
    auto promotions = recordList<Promotion>(o, "promotions");
    QString anonymousGreetingText = optionalString(o, "anonymousGreetingText").value_or(QString());
    QString anonymousLoyaltyText = optionalString(o, "anonymousLoyaltyText").value_or(QString());
    QString anonymousQrData = optionalString(o, "anonymousQrData").value_or(QString());
    QString clientGreetingMessage = optionalString(o, "clientGreetingMessage").value_or(QString());
    // A missing figure reads as 0, so an unknown balance and an empty one look the same
    // afterwards.
    const qint64 clientPointsTotal = optionalInteger(o, "clientPointsTotal").value_or(0);
    const qint64 clientPointsAvailable = optionalInteger(o, "clientPointsAvailable").value_or(0);
    // The only figure read as a real number: 12.5 spent points keep their fraction, while the
    // other figures are integers.
    const double orderPointsSpent = optionalReal(o, "orderPointsSpent").value_or(0.0);
    const qint64 orderPointsEarned = optionalInteger(o, "orderPointsEarned").value_or(0);
    const qint64 promotionsApplied = optionalInteger(o, "promotionsApplied").value_or(0);
    // Both switches are off unless the JSON turns them on, so an empty object gives a loyalty
    // record that is disabled.
    const bool bonusEarnEnabled = optionalBool(o, "bonusEarnEnabled").value_or(false);
    const bool loyaltyEnabled = optionalBool(o, "loyaltyEnabled").value_or(false);
    // The lists and texts are moved from here on; the locals must not be read after this call.
    return Loyalty(std::move(recommendations), std::move(promotions),
                   std::move(anonymousGreetingText), std::move(anonymousLoyaltyText),
                   std::move(anonymousQrData), std::move(clientGreetingMessage), clientPointsTotal,
                   clientPointsAvailable, orderPointsSpent, orderPointsEarned, promotionsApplied,
                   bonusEarnEnabled, loyaltyEnabled);
}

// Writes all 13 keys regardless of their values, so the output can hold more than the input did: a
// record read without "clientPointsTotal" is written back with 0.
nlohmann::ordered_json Loyalty::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["recommendations"] = JsonWrite::recordList(m_recommendations);
    json["promotions"] = JsonWrite::recordList(m_promotions);
    json["anonymousGreetingText"] = m_anonymousGreetingText.toStdString();
    json["anonymousLoyaltyText"] = m_anonymousLoyaltyText.toStdString();
    json["anonymousQrData"] = m_anonymousQrData.toStdString();
    json["clientGreetingMessage"] = m_clientGreetingMessage.toStdString();
    json["clientPointsTotal"] = m_clientPointsTotal;
    json["clientPointsAvailable"] = m_clientPointsAvailable;
    // Stays a floating-point number in the JSON, so 12 spent points are printed as 12.0.
    json["orderPointsSpent"] = m_orderPointsSpent;
    json["orderPointsEarned"] = m_orderPointsEarned;
    json["promotionsApplied"] = m_promotionsApplied;
    json["bonusEarnEnabled"] = m_bonusEarnEnabled;
    json["loyaltyEnabled"] = m_loyaltyEnabled;
    return json;
}
