/*
 * Converts the terminal's description of the guest screen between JSON and a value that has no
 * setters. fromJson() reads every field into a local and builds the object in one constructor call
 * at the end, so a reader that throws leaves no half-filled context behind. toJson() writes the
 * same keys back, and an absent optional field stays absent.
 */
#include "app_context.h"

#include "support/json/json_read.h"
#include "support/json/json_write.h"

namespace {

// A missing rule means rounding down, but a name that roundingRuleFromName() doesn't know throws,
// so a misspelt rule can't pass as the default.
RoundingRule readRoundingRule(const nlohmann::ordered_json &object)
{
    const std::optional<QString> name = JsonRead::optionalString(object, "roundingRule");
    if (!name)
        return RoundingRule::down;
    const std::string text = name->toStdString();
    if (const auto rule = roundingRuleFromName(text))
        return *rule;
    throw JsonReadError("roundingRule",
                        "unsupported value [" + text + "], supported: None, Down, Up");
}

} // namespace

// The neighbouring optional strings share one type, so the compiler won't notice swapped
// arguments; keep the order in step with the call in fromJson().
AppContext::AppContext(std::optional<QString> terminalId, std::optional<QString> greetingText,
                       std::optional<QString> greetingLogoImage, RoundingRule roundingRule,
                       QStringList greetingPromoImages, std::optional<QString> currentIikoScreen,
                       std::optional<bool> orderOpened, std::optional<Order> order)
    : m_terminalId(std::move(terminalId))
    , m_greetingText(std::move(greetingText))
    , m_greetingLogoImage(std::move(greetingLogoImage))
    , m_roundingRule(roundingRule)
    , m_greetingPromoImages(std::move(greetingPromoImages))
    , m_currentIikoScreen(std::move(currentIikoScreen))
    , m_orderOpened(orderOpened)
    , m_order(std::move(order))
{}

AppContext AppContext::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = JsonRead::object(json);
    auto terminalId = JsonRead::optionalString(object, "terminalId");
    auto greetingText = JsonRead::optionalString(object, "greetingText");
    auto greetingLogoImage = JsonRead::optionalString(object, "greetingLogoImage");
    const RoundingRule roundingRule = readRoundingRule(object);
    QStringList greetingPromoImages = JsonRead::stringList(object, "greetingPromoImages");
    auto currentIikoScreen = JsonRead::optionalString(object, "currentIikoScreen");
    const auto orderOpened = JsonRead::optionalBool(object, "orderOpened");
    auto order = JsonRead::optionalRecord<Order>(object, "order");
    return AppContext(std::move(terminalId), std::move(greetingText), std::move(greetingLogoImage),
                      roundingRule, std::move(greetingPromoImages), std::move(currentIikoScreen),
                      orderOpened, std::move(order));
}

nlohmann::ordered_json AppContext::toJson() const
{
    // Optional fields are written only when set. A default-constructed context therefore gives an
    // object with just "roundingRule" and "greetingPromoImages".
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (m_terminalId)
        json["terminalId"] = m_terminalId->toStdString();
    if (m_greetingText)
        json["greetingText"] = m_greetingText->toStdString();
    if (m_greetingLogoImage)
        json["greetingLogoImage"] = m_greetingLogoImage->toStdString();
    json["roundingRule"] = roundingRuleName(m_roundingRule);
    json["greetingPromoImages"] = JsonWrite::stringList(m_greetingPromoImages);
    if (m_currentIikoScreen)
        json["currentIikoScreen"] = m_currentIikoScreen->toStdString();
    if (m_orderOpened)
        json["orderOpened"] = *m_orderOpened;
    if (m_order)
        json["order"] = m_order->toJson();
    return json;
}

bool AppContext::isPaymentScreen() const
{
    // An absent screen name compares unequal, so it counts as not being on the payment screen. The
    // comparison is case-sensitive.
    return m_currentIikoScreen == QLatin1String("OrderPayScreen");
}
