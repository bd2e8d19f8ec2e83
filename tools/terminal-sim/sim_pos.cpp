/*
 * Keeps the state of one simulated till with at most one order, changes it by JSON commands and
 * turns it into the AppContext for the screen. apply() runs each command on a copy and takes the
 * copy over only if nothing threw, which lets the command methods change fields before all input
 * is checked. An order starts with open, is edited by add, remove, client and discount, and after
 * pay it can only be closed; setup is allowed at any time. Totals and earned points are not stored
 * but worked out from the state whenever context() is called.
 */
#include "sim_pos.h"

#include <stdexcept>
#include <string>

#include <QUuid>

namespace {

using Json = nlohmann::ordered_json;

// A nested record without a "do" of its own, such as a modifier, is reported under "?".
[[noreturn]] void fail(const Json &step, const std::string &what)
{
    throw std::invalid_argument(step.value("do", std::string("?")) + ": " + what);
}

QString textField(const Json &step, const char *key)
{
    const auto it = step.find(key);
    if (it == step.end() || !it->is_string())
        fail(step, std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(it->get<std::string>());
}

// The fallback covers only an absent key; a present one of the wrong type is still refused.
QString optionalTextAt(const Json &step, const char *key, const QString &fallback = {})
{
    return step.contains(key) ? textField(step, key) : fallback;
}

// Amounts are written as texts ("390", "12.50") or as JSON numbers.
Decimal decimalAt(const Json &step, const char *key, const char *fallback = nullptr)
{
    const auto it = step.find(key);
    if (it == step.end() && fallback)
        return Decimal::parse(fallback);
    try {
        if (it != step.end() && it->is_string())
            return Decimal::parse(it->get<std::string>());
        // A JSON number goes through its printed form, so 12.5 is parsed from the text "12.5" and
        // not converted from a binary double.
        if (it != step.end() && it->is_number())
            return Decimal::parse(it->dump());
    } catch (const DecimalFormatError &) {
    }
    // Reached by a missing key without a fallback, by a wrong type and by a text that Decimal
    // could not parse, which is why the catch above is empty.
    fail(step, std::string("\"") + key + "\" must be an amount");
}

qint64 integerAt(const Json &step, const char *key, qint64 fallback)
{
    const auto it = step.find(key);
    if (it == step.end())
        return fallback;
    // 5.0 is refused too, as the JSON library holds it as a floating-point number.
    if (!it->is_number_integer())
        fail(step, std::string("\"") + key + "\" must be a whole number");
    return it->get<qint64>();
}

template <typename Record>
QList<Record> recordsAt(const Json &step, const char *key)
{
    QList<Record> records;
    const auto it = step.find(key);
    if (it == step.end())
        return records;
    if (!it->is_array())
        fail(step, std::string("\"") + key + "\" must be a list");
    // Whatever the record type throws is wrapped, so that the message names the command and the
    // list with the bad record.
    try {
        for (const Json &item : *it)
            records.append(Record::fromJson(item));
    } catch (const std::exception &e) {
        fail(step, std::string("\"") + key + "\": " + e.what());
    }
    return records;
}

QList<ModifierItem> modifiersAt(const Json &step)
{
    QList<ModifierItem> modifiers;
    const auto it = step.find("modifiers");
    if (it == step.end())
        return modifiers;
    if (!it->is_array())
        fail(step, "\"modifiers\" must be a list");
    for (const Json &item : *it) {
        if (!item.is_object())
            fail(step, "every modifier must be an object");
        // A modifier given by name alone counts as one piece at no charge. Its total is worked out
        // here: 2 at 30 give 60.
        const Decimal quantity = decimalAt(item, "quantity", "1");
        const Decimal price = decimalAt(item, "price", "0");
        modifiers.append(ModifierItem(textField(item, "name"), quantity, price, price * quantity));
    }
    return modifiers;
}

} // namespace

// SimPlayer passes only names from this list on to apply(), so a new command has to be added here
// as well as to the chain of branches there.
const QStringList &SimPos::commands()
{
    static const QStringList names = {"setup",    "open",       "add", "remove", "client",
                                      "discount", "pay_screen", "pay", "close"};
    return names;
}

SimPos::SimPos(QString terminalId)
    : m_terminalId(std::move(terminalId))
{}

void SimPos::apply(const nlohmann::ordered_json &step)
{
    if (!step.is_object() || !step.contains("do") || !step["do"].is_string())
        throw std::invalid_argument("a command is an object with a \"do\" text");
    const std::string command = step["do"].get<std::string>();
    // Work on a copy so that a command that fails half-way changes nothing.
    SimPos next = *this;
    if (command == "setup") {
        next.setup(step);
    } else if (command == "open") {
        next.open(step);
    } else if (command == "add") {
        next.add(step);
    } else if (command == "remove") {
        next.remove(step);
    } else if (command == "client") {
        next.identifyClient(step);
    } else if (command == "discount") {
        next.discount(step);
    } else if (command == "pay_screen") {
        next.requireOpenOrder("pay_screen");
        next.m_screen = kPayScreen;
    } else if (command == "pay") {
        next.requireOpenOrder("pay");
        // Paying does not need pay_screen first. The order stays open with this flag set, so add,
        // remove, client, discount and a second pay are refused until it is closed.
        next.m_paid = true;
        next.m_screen = kPayScreen;
    } else if (command == "close") {
        // Starting from a fresh object resets the order, client, discount and payment in one go;
        // the setup values are then carried over one by one. A new field that setup() fills has to
        // be added to this list, or the first close loses it.
        next = SimPos(m_terminalId);
        next.m_roundingRule = m_roundingRule;
        next.m_greetingPromoImages = m_greetingPromoImages;
        next.m_anonymousGreeting = m_anonymousGreeting;
        next.m_anonymousLoyaltyText = m_anonymousLoyaltyText;
        next.m_anonymousQrData = m_anonymousQrData;
        next.m_promotions = m_promotions;
        next.m_recommendations = m_recommendations;
        next.m_earnPercent = m_earnPercent;
    } else {
        throw std::invalid_argument("unknown command \"" + command + "\"");
    }
    *this = std::move(next);
}

// Keys that are absent keep their present value, so a later setup can change a single item. A list
// that is given replaces the old one, and an empty list clears it.
void SimPos::setup(const nlohmann::ordered_json &step)
{
    if (step.contains("rounding_rule")) {
        const auto rule = roundingRuleFromName(textField(step, "rounding_rule").toStdString());
        if (!rule)
            fail(step, "\"rounding_rule\" must be None, Down or Up");
        m_roundingRule = *rule;
    }
    if (const auto it = step.find("greeting_promo_images"); it != step.end()) {
        if (!it->is_array())
            fail(step, "\"greeting_promo_images\" must be a list of texts");
        m_greetingPromoImages.clear();
        for (const Json &image : *it) {
            if (!image.is_string())
                fail(step, "\"greeting_promo_images\" must be a list of texts");
            m_greetingPromoImages.append(QString::fromStdString(image.get<std::string>()));
        }
    }
    m_anonymousGreeting = optionalTextAt(step, "anonymous_greeting", m_anonymousGreeting);
    m_anonymousLoyaltyText = optionalTextAt(step, "anonymous_loyalty_text", m_anonymousLoyaltyText);
    m_anonymousQrData = optionalTextAt(step, "anonymous_qr_data", m_anonymousQrData);
    if (step.contains("promotions"))
        m_promotions = recordsAt<Promotion>(step, "promotions");
    if (step.contains("recommendations"))
        m_recommendations = recordsAt<Recommendation>(step, "recommendations");
    m_earnPercent = integerAt(step, "earn_percent", m_earnPercent);
}

void SimPos::open(const nlohmann::ordered_json &step)
{
    if (m_orderOpened)
        fail(step, "an order is already open; close it first");
    // A missing number still throws after this line, without effect on the till, because apply()
    // then drops the copy.
    m_orderOpened = true;
    m_orderId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_orderNumber = textField(step, "number");
    m_screen = kEditScreen;
}

void SimPos::add(const nlohmann::ordered_json &step)
{
    requireOpenOrder("add");
    // The price has no default and must be given, while the quantity falls back to 1 and the
    // modifiers to none.
    Position position{textField(step, "name"), decimalAt(step, "quantity", "1"),
                      decimalAt(step, "price"), modifiersAt(step)};
    if (position.quantity.signum() <= 0)
        fail(step, "\"quantity\" must be positive");
    m_positions.append(std::move(position));
    m_screen = kEditScreen;
}

void SimPos::remove(const nlohmann::ordered_json &step)
{
    requireOpenOrder("remove");
    const QString name = textField(step, "name");
    // The cashier removes the last matching line, as a POS undo does.
    for (qsizetype i = m_positions.size() - 1; i >= 0; --i) {
        // With the lines tea, cake, tea, removing "tea" takes index 2 and leaves the first one. An
        // empty order skips the loop and ends in the failure below.
        if (m_positions[i].name == name) {
            m_positions.removeAt(i);
            m_screen = kEditScreen;
            return;
        }
    }
    fail(step, "no position named \"" + name.toStdString() + "\"");
}

void SimPos::identifyClient(const nlohmann::ordered_json &step)
{
    requireOpenOrder("client");
    const auto it = step.find("client");
    if (it == step.end() || !it->is_object())
        fail(step, "\"client\" must be an object");
    try {
        m_client = Client::fromJson(*it);
    } catch (const std::exception &e) {
        fail(step, std::string("\"client\": ") + e.what());
    }
    // A new client replaces all data of the one before: without these keys the greeting becomes
    // empty and both point values 0.
    m_clientGreeting = optionalTextAt(step, "greeting");
    m_clientPointsTotal = integerAt(step, "points_total", 0);
    m_pointsSpent = double(integerAt(step, "points_spent", 0));
}

void SimPos::discount(const nlohmann::ordered_json &step)
{
    requireOpenOrder("discount");
    const Decimal amount = decimalAt(step, "amount");
    if (amount.signum() < 0)
        fail(step, "\"amount\" must not be negative");
    // Replaces an earlier discount instead of adding to it. An amount of 50 counts as one applied
    // promotion and an amount of 0 as none, unless the step gives the number itself.
    m_discount = amount;
    m_promotionsApplied = integerAt(step, "promotions_applied", amount.isZero() ? 0 : 1);
}

void SimPos::requireOpenOrder(const char *command) const
{
    if (!m_orderOpened)
        throw std::invalid_argument(std::string(command) + ": no order is open");
    if (m_paid)
        throw std::invalid_argument(std::string(command) + ": the order is paid; close it");
}

Decimal SimPos::total() const
{
    Decimal sum;
    // The modifiers are added once per line and not per unit: 2 at 100 with modifiers of 30 in
    // total make 230. The discount is not taken off here.
    for (const Position &position : m_positions)
        sum += position.price * position.quantity + ModifierItem::getTotalPrice(position.modifiers);
    return sum;
}

qint64 SimPos::pointsEarned() const
{
    const Decimal base = total() - m_discount;
    // Points need a client to go to, and a discount as large as the total leaves nothing to earn
    // them on.
    if (!m_client || base.signum() <= 0)
        return 0;
    // A total of 1000 less 50 at 5 percent gives 47.5, rounded down to 47. floor() has to come
    // before toLongLong(), which returns 0 for a text with a fraction.
    const Decimal points = (base * Decimal(m_earnPercent) * Decimal::parse("0.01")).floor();
    return points.toString().toLongLong();
}

AppContext SimPos::context() const
{
    std::optional<Order> order;
    // Without an open order the context carries no order, and so no loyalty data either, since
    // that is part of the order.
    if (m_orderOpened) {
        QList<OrderItem> items;
        for (const Position &position : m_positions) {
            items.append(
                OrderItem(1,
                          ProductItem(position.name, position.quantity, position.price,
                                      position.price * position.quantity, position.modifiers),
                          std::nullopt, {}));
        }
        const qint64 available = m_client ? m_clientPointsTotal : 0;
        Loyalty loyalty(m_recommendations, m_promotions, m_anonymousGreeting,
                        m_anonymousLoyaltyText, m_anonymousQrData, m_clientGreeting,
                        m_clientPointsTotal, available, m_pointsSpent, pointsEarned(),
                        m_promotionsApplied, m_client.has_value(), true);
        // A paid order is reported as "Closed" while it is still open here; it leaves the context
        // only with the close command.
        order = Order(items, m_orderId, m_orderNumber, loyalty, m_client, m_discount,
                      m_paid ? QStringLiteral("Closed") : QStringLiteral("New"));
    }
    return AppContext(m_terminalId, std::nullopt, std::nullopt, m_roundingRule,
                      m_greetingPromoImages, m_screen, m_orderOpened, order);
}
