/*
 * Checks the rules that turn an order into what the screen shows: names, quantities, modifiers,
 * list rows and the amount to pay. Orders are built from JSON through fromJson, so the tests also
 * depend on the field names used there. OrderItemRules decides about single positions,
 * OrderListRows::build lays the whole order out as a flat list of rows, and OrderTotals works out
 * the sum. Amounts and quantities become text through the shared decimal mapper.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/order_item_rules.h"
#include "app/view_rules/order_list_rows.h"
#include "app/view_rules/order_totals.h"
#include "support/test_registry.h"

namespace {

using Json = nlohmann::ordered_json;

// Offers small JSON builders, so that each test spells out only the fields it is about.
class OrderViewRulesTest : public RegistryTest
{
protected:
    const ToolsMapperDecimal mapper{};

    // Modifiers given here belong to the product itself; those of the whole position go beside
    // "primary" and "secondary" in the order item. Several rules depend on that difference.
    static Json product(const char *name, Json modifiers = Json::array())
    {
        return {{"name", name},
                {"quantity", 1},
                {"price", 100},
                {"cost", 100},
                {"modifiers", modifiers}};
    }
    // Uses the same amount for price and cost, and passes numbers as strings, whereas product()
    // passes plain numbers; fromJson has to take both.
    static Json modifier(const char *name, const char *quantity = "1", const char *cost = "0")
    {
        return {{"name", name}, {"quantity", quantity}, {"price", cost}, {"cost", cost}};
    }
    static const Json emptySecondary()
    {
        return {{"name", ""}, {"quantity", 1}, {"price", 0}, {"cost", 0}};
    }
};

TEST_F(OrderViewRulesTest, CompoundPositionKeepsProductModifiersWithTheirProducts)
{
    const OrderItem item =
        OrderItem::fromJson({{"primary", product("Пицца", Json::array({modifier("Сыр")}))},
                             {"secondary", product("Половина", Json::array({modifier("Соус")}))},
                             {"modifiers", Json::array({modifier("Упаковка")})}});
    ASSERT_TRUE(OrderItemRules::isCompound(item));
    // Only the modifier of the position itself is returned. "Сыр" and "Соус" stay with their
    // products, because each part of a compound position lists its own.
    const QList<ModifierItem> modifiers = OrderItemRules::positionModifiers(item);
    ASSERT_EQ(modifiers.size(), 1);
    EXPECT_EQ(modifiers[0].name(), QStringLiteral("Упаковка"));
}

TEST_F(OrderViewRulesTest, EmptySecondaryMakesASimplePositionThatGathersProductModifiers)
{
    const OrderItem item =
        OrderItem::fromJson({{"primary", product("Пицца", Json::array({modifier("Сыр")}))},
                             {"secondary", emptySecondary()},
                             {"modifiers", Json::array({modifier("Упаковка")})}});
    // The "secondary" key is present here, so its presence alone must not make a position
    // compound.
    EXPECT_FALSE(OrderItemRules::isCompound(item));
    const QList<ModifierItem> modifiers = OrderItemRules::positionModifiers(item);
    ASSERT_EQ(modifiers.size(), 2);
    // The position's own modifiers come first, followed by those of the product.
    EXPECT_EQ(modifiers[0].name(), QStringLiteral("Упаковка"));
    EXPECT_EQ(modifiers[1].name(), QStringLiteral("Сыр"));
}

TEST_F(OrderViewRulesTest, QuantityIsHiddenOnlyForExactlyOne)
{
    EXPECT_EQ(OrderItemRules::quantityText(Decimal::parse("1"), mapper), QString());
    // Compared as a number, not as text, so trailing zeros do not make a quantity of one visible.
    EXPECT_EQ(OrderItemRules::quantityText(Decimal::parse("1.000"), mapper), QString());
    EXPECT_EQ(OrderItemRules::quantityText(Decimal::parse("2"), mapper), QStringLiteral("2"));
    // Fractions are always shown with two digits, whole numbers with none.
    EXPECT_EQ(OrderItemRules::quantityText(Decimal::parse("0.5"), mapper), QStringLiteral("0.50"));
    EXPECT_EQ(OrderItemRules::quantityText(Decimal::parse("1.5"), mapper), QStringLiteral("1.50"));
}

TEST_F(OrderViewRulesTest, ModifierPriceShowsOnlyForAPositiveQuantityAndMarksSurcharges)
{
    const ModifierItem none = ModifierItem::fromJson(modifier("Лук", "0", "30"));
    const ModifierItem free = ModifierItem::fromJson(modifier("Соль", "1", "0"));
    const ModifierItem paid = ModifierItem::fromJson(modifier("Сыр", "2", "30"));
    // Its cost is 30, yet the price stays hidden because the quantity is zero.
    EXPECT_FALSE(OrderItemRules::showsModifierPrice(none));
    EXPECT_TRUE(OrderItemRules::showsModifierPrice(free));
    EXPECT_EQ(OrderItemRules::modifierCostText(free, mapper), QStringLiteral("0"));
    // The cost is printed as given and not multiplied by the quantity of 2. The plus appears only
    // for a cost above zero; a free modifier shows a bare "0".
    EXPECT_EQ(OrderItemRules::modifierCostText(paid, mapper), QStringLiteral("+ 30"));
}

TEST_F(OrderViewRulesTest, BracketedFragmentsGoWithTheBlanksAroundThem)
{
    // The blanks on both sides go with the brackets, so the words on either side join up.
    EXPECT_EQ(OrderItemRules::displayName(QStringLiteral("Суп [250 г] дня")),
              QStringLiteral("Супдня"));
    EXPECT_EQ(OrderItemRules::displayName(QStringLiteral("  Чай [a] [b]  ")),
              QStringLiteral("Чай"));
    EXPECT_EQ(OrderItemRules::displayName(QStringLiteral("Морс (500)")),
              QStringLiteral("Морс (500)"));
    // Without a closing bracket there is no fragment to remove, and the name stays whole.
    EXPECT_EQ(OrderItemRules::displayName(QStringLiteral("Кофе [без закрытия")),
              QStringLiteral("Кофе [без закрытия"));
}

TEST_F(OrderViewRulesTest, ExpectedPriceCountCountsPositionsAndTheirOwnModifiersOnly)
{
    Json items = Json::array();
    for (int i = 0; i < 3; ++i)
        items.push_back({{"primary", product("Блюдо", Json::array({modifier("не считается")}))}});
    items.push_back({{"primary", product("Блюдо")},
                     {"modifiers", Json::array({modifier("a"), modifier("b")})}});
    // Three positions count once each, since modifiers inside a product are skipped. The last one
    // counts as one plus its two own modifiers: 3 + 1 + 2 = 6.
    EXPECT_EQ(OrderItemRules::expectedPriceCount(Order::fromJson({{"orderItems", items}})), 6);
    EXPECT_EQ(OrderItemRules::expectedPriceCount(Order()), 0);
}

using Kind = OrderListRow::Kind;

// Turns each row into a line "kind, indent, name|quantity|price", so a whole layout can be
// compared as one text. A divided row gets an extra line in front, "D" with its indent.
QString describe(const QList<OrderListRow> &rows)
{
    // Indexed by the numeric value of the row kind, so the letters must stay in the order of the
    // enum.
    static const char *kinds[] = {"P", "H", "M"};
    QStringList lines;
    for (const OrderListRow &row : rows) {
        if (row.divided)
            lines.append(QStringLiteral("D%1").arg(row.indent));
        lines.append(QStringLiteral("%1%2 %3|%4|%5")
                         .arg(QString::fromLatin1(kinds[int(row.kind)]))
                         .arg(row.indent)
                         .arg(row.name, row.quantity, row.price));
    }
    return lines.join(u'\n');
}

TEST_F(OrderViewRulesTest, CompoundPositionListsBothPartsIndentedWithTheirOwnModifiers)
{
    const Order order = Order::fromJson(
        {{"orderItems",
          Json::array(
              {{{"primary", product("Пицца [XL]", Json::array({modifier("Сыр", "1", "30")}))},
                {"secondary", product("Половина", Json::array({modifier("Соус")}))},
                {"modifiers", Json::array({modifier("Упаковка", "0", "5")})}},
               {{"primary", product("Морс")}}})}});
    // The first row names the compound position after its primary part, without a price, because
    // each part shows its own at indent 1. "Упаковка" has quantity 0, so quantity and price are
    // blank. A modifier quantity of 1 is printed, unlike that of a product. Dividers carry the
    // indent of the level they separate: D1 between parts, D0 between positions.
    EXPECT_EQ(describe(OrderListRows::build(order, mapper)), QStringLiteral("P0 Пицца||\n"
                                                                            "H1 ||\n"
                                                                            "M1 Упаковка||\n"
                                                                            "D1\n"
                                                                            "P1 Пицца||100\n"
                                                                            "H2 ||\n"
                                                                            "M2 Сыр|1|+ 30\n"
                                                                            "D1\n"
                                                                            "P1 Половина||100\n"
                                                                            "H2 ||\n"
                                                                            "M2 Соус|1|0\n"
                                                                            "D0\n"
                                                                            "P0 Морс||100"));
}

TEST_F(OrderViewRulesTest, GapsSeparatePositionsMoreAfterModifiers)
{
    const Order order = Order::fromJson(
        {{"orderItems", Json::array({{{"primary", product("a")}},
                                     {{"primary", product("b", Json::array({modifier("m")}))}},
                                     {{"primary", product("c")}}})}});
    const QList<OrderListRow> rows = OrderListRows::build(order, mapper);
    // Three positions plus a heading and one modifier for "b", which puts "c" at index 4.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].gapBefore, 0);
    EXPECT_FALSE(rows[0].divided);
    EXPECT_TRUE(rows[1].divided);
    EXPECT_EQ(rows[1].dividerGap, 12);
    EXPECT_EQ(rows[1].gapBefore, 12);
    EXPECT_EQ(rows[3].kind, Kind::Modifier);
    EXPECT_TRUE(rows[3].showsPrice());
    EXPECT_TRUE(rows[4].divided);
    // The divider after a position with modifiers gets 17 instead of 12.
    EXPECT_EQ(rows[4].dividerGap, 17);
}

struct TotalCase
{
    const char *sum;
    const char *discount;
    // A floating-point number, unlike the other amounts, so it has to be rounded before it enters
    // the decimal calculation.
    double pointsSpent;
    RoundingRule rule;
    const char *total;
};

// WithParamInterface adds only the parameter. The fixture already derives from the test base
// class, and TestWithParam would bring in a second one.
class OrderTotalToPay : public OrderViewRulesTest, public ::testing::WithParamInterface<TotalCase>
{};

TEST_P(OrderTotalToPay, SubtractsDiscountAndPointsThenRoundsByRule)
{
    const TotalCase &c = GetParam();
    const Order order = Order::fromJson(
        {{"orderItems",
          Json::array({{{"primary",
                         {{"name", "x"}, {"quantity", 1}, {"price", c.sum}, {"cost", c.sum}}}}})},
         {"loyalty", {{"orderPointsSpent", c.pointsSpent}}},
         {"discountAmount", c.discount}});
    EXPECT_EQ(OrderTotals::totalToPay(order, c.rule, mapper), Decimal::parse(c.total));
}

// 1234.50 - 100 - 0.5 is exactly 1134, so rounding down and no rounding agree. 12.349 points
// become 12.35, and 100 - 12.35 = 87.65. In the last case 100 - 100.5 = -0.5 gives -1: down means
// towards the smaller number, not towards zero, and a negative total is not raised to zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTotalToPay,
    ::testing::Values(TotalCase{"1234.50", "100", 0.5, RoundingRule::down, "1134"},
                      TotalCase{"1234.50", "100", 0.5, RoundingRule::none, "1134"},
                      TotalCase{"1234.75", "0", 0, RoundingRule::none, "1234.75"},
                      TotalCase{"1234.75", "0", 0, RoundingRule::up, "1235"},
                      // Spent points count to the kopeck, rounded at two digits.
                      TotalCase{"100", "0", 12.349, RoundingRule::none, "87.65"},
                      TotalCase{"100", "100.5", 0, RoundingRule::down, "-1"}));

} // namespace
