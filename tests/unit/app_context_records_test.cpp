/*
 * Checks how AppContext and its nested records are read from JSON, written back and summed. The
 * larger tests start from the app_context.json fixture; the parameterised suites replace one value
 * in it by JSON pointer, then check either what was read or which key the JsonReadError names.
 * Smaller tests feed inline documents to Order and ProductItem, or build a Promotion directly.
 * Together they pin a reader that forgives absent and null keys but rejects wrong types, and
 * totals that stay exact decimals.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/models/app_context/app_context.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/json/json_read_error.h"

namespace {

using Json = nlohmann::ordered_json;

// Takes text instead of a double, so an expected value such as 0.1 is the exact decimal written
// and not its nearest binary fraction.
Decimal d(const char *text)
{
    return Decimal::parse(text);
}

// Builds a new context from the fixture at each call, so tests share no state and can compare two
// independently read copies.
AppContext fullContext()
{
    return AppContext::fromJson(fixtureJson("app_context.json"));
}

TEST(AppContextRecords, EmptyObjectGivesTheDefaults)
{
    const AppContext context = AppContext::fromJson(Json::object());
    EXPECT_FALSE(context.terminalId());
    EXPECT_FALSE(context.greetingText());
    EXPECT_FALSE(context.order());
    EXPECT_FALSE(context.orderOpened());
    EXPECT_EQ(context.roundingRule(), RoundingRule::down);
    EXPECT_TRUE(context.greetingPromoImages().isEmpty());
    EXPECT_FALSE(context.isPaymentScreen());
    // Absent optional values are left out when writing, not written as null; the rounding rule and
    // the image list have defaults and so appear even for an empty context.
    EXPECT_EQ(context.toJson().dump(), R"({"roundingRule":"Down","greetingPromoImages":[]})");
    EXPECT_EQ(context, AppContext());
}

TEST(AppContextRecords, NullsReadLikeMissingKeys)
{
    const AppContext context = AppContext::fromJson(JsonParser::parse(
        R"({"terminalId": null, "roundingRule": null, "greetingPromoImages": null,
            "orderOpened": null, "order": {"orderItems": null, "loyalty": null, "client": null,
            "discountAmount": null, "number": null}})"));
    EXPECT_EQ(context.roundingRule(), RoundingRule::down);
    // An assertion that stops the test, because the next line dereferences the order.
    ASSERT_TRUE(context.order());
    const Order &order = *context.order();
    EXPECT_TRUE(order.orderItems().isEmpty());
    EXPECT_FALSE(order.number());
    EXPECT_FALSE(order.client());
    EXPECT_TRUE(order.discountAmount().isZero());
    // QString treats null and empty as equal, so this accepts either form of a missing id.
    EXPECT_EQ(order.id(), QString());
    // An order without loyalty still has one, switched off and empty.
    EXPECT_FALSE(order.loyalty().loyaltyEnabled());
    EXPECT_TRUE(order.loyalty().promotions().isEmpty());
    EXPECT_TRUE(order.loyalty().recommendations().isEmpty());
}

TEST(AppContextRecords, ReadsEveryFieldOfAFullContext)
{
    const AppContext context = fullContext();
    EXPECT_EQ(context.terminalId(), QStringLiteral("plugin-7f3a"));
    EXPECT_EQ(context.roundingRule(), RoundingRule::up);
    EXPECT_EQ(context.greetingPromoImages().size(), 2);
    EXPECT_TRUE(context.isPaymentScreen());
    EXPECT_EQ(context.orderOpened(), true);
    const Order &order = *context.order();
    EXPECT_EQ(order.number(), QStringLiteral("42"));
    EXPECT_EQ(order.discountAmount(), d("150.5"));
    EXPECT_FALSE(order.isPayed());
    ASSERT_EQ(order.orderItems().size(), 2);
    const OrderItem &pizza = order.orderItems()[0];
    EXPECT_EQ(pizza.itemType(), 1);
    EXPECT_EQ(pizza.primary().name(), QStringLiteral("Пицца (большая)"));
    EXPECT_EQ(pizza.primary().modifiers().size(), 2);
    ASSERT_TRUE(pizza.secondary());
    EXPECT_EQ(pizza.secondary()->cost(), Decimal(50));
    EXPECT_EQ(pizza.modifiers()[0].cost(), Decimal(5));
    const Loyalty &loyalty = order.loyalty();
    EXPECT_EQ(loyalty.clientGreetingMessage(), QStringLiteral("Привет, Анна"));
    EXPECT_EQ(loyalty.clientPointsTotal(), 120);
    EXPECT_EQ(loyalty.clientPointsAvailable(), 100);
    // Spent points keep their fraction, unlike the whole-number point totals around them.
    EXPECT_DOUBLE_EQ(loyalty.orderPointsSpent(), 12.5);
    EXPECT_EQ(loyalty.orderPointsEarned(), 7);
    EXPECT_EQ(loyalty.promotionsApplied(), 1);
    EXPECT_TRUE(loyalty.bonusEarnEnabled());
    EXPECT_TRUE(loyalty.loyaltyEnabled());
    EXPECT_EQ(loyalty.recommendations()[0].weight(), d("0.15"));
    EXPECT_EQ(loyalty.recommendations()[0].price(), d("250.5"));
    EXPECT_EQ(loyalty.recommendations()[0].tags(), QStringList{QStringLiteral("десерт")});
    EXPECT_EQ(loyalty.promotions()[0].imageUrl(), QStringLiteral("http://127.0.0.1/p.png"));
    EXPECT_EQ(order.client()->surname(), QStringLiteral("Петрова"));
}

TEST(AppContextRecords, WritesKeysInOrderAndDecimalsAsPlainText)
{
    // Json here is ordered_json, which keeps insertion order. The default nlohmann object would
    // sort its keys and hide a change in the order of writing.
    const Json written = fullContext().toJson();
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"terminalId", "greetingText", "roundingRule",
                                              "greetingPromoImages", "currentIikoScreen",
                                              "orderOpened", "order"}));
    // Decimals are written as JSON strings, not numbers: a written 150.5 without quotes would fail
    // this comparison.
    EXPECT_EQ(written["order"]["discountAmount"], Json("150.5"));
    EXPECT_EQ(written["order"]["orderItems"][0]["modifiers"][0]["price"], Json("5"));
    EXPECT_EQ(written["order"]["orderItems"][1]["primary"].dump(),
              R"({"name":"Морс","quantity":"2","price":"0.1","cost":"0.2","modifiers":[]})");
    EXPECT_EQ(written["order"]["loyalty"]["recommendations"][0]["weight"], Json("0.15"));
    // A bare count catches a loyalty key that is added or dropped without this test being updated.
    EXPECT_EQ(written["order"]["loyalty"].size(), 13u);
    // The written form reads back into an equal context.
    EXPECT_EQ(AppContext::fromJson(written), fullContext());
    // Comparing the JSON as well covers a difference that the equality operator of AppContext
    // might not see.
    EXPECT_EQ(AppContext::fromJson(written).toJson(), written);
}

// One replacement in the fixture and what must hold afterwards. The pointer uses JSON Pointer
// syntax with array indexes as path parts, so "/order/orderItems/0/itemType" is the type of the
// first position. Several predicates dereference order() without a check, so the fixture must keep
// its order.
struct ValueCase
{
    const char *pointer;
    Json value;
    std::function<bool(const AppContext &)> holds;
};

class AppContextValue : public ::testing::TestWithParam<ValueCase>
{};

// Starts from a newly read fixture with a single value changed, so a failing case points at one
// field and cases cannot affect one another.
TEST_P(AppContextValue, ReadsAsDocumented)
{
    const ValueCase &c = GetParam();
    EXPECT_TRUE(
        c.holds(AppContext::fromJson(patched(fixtureJson("app_context.json"), c.pointer, c.value))))
        << c.pointer << " = " << c.value.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AppContextValue,
    ::testing::Values(
        ValueCase{"/order/discountAmount", Json(150),
                  [](const AppContext &c) { return c.order()->discountAmount() == d("150"); }},
        ValueCase{"/order/discountAmount", Json("150.50"),
                  [](const AppContext &c) {
                      return c.order()->toJson()["discountAmount"] == Json("150.5");
                  }},
        ValueCase{
            "/order/loyalty/clientPointsTotal", Json(12.9),
            [](const AppContext &c) { return c.order()->loyalty().clientPointsTotal() == 12; }},
        ValueCase{
            "/order/loyalty/clientPointsTotal", Json(-12.9),
            [](const AppContext &c) { return c.order()->loyalty().clientPointsTotal() == -12; }},
        ValueCase{"/order/loyalty/orderPointsSpent", Json(3),
                  [](const AppContext &c) {
                      // The integer 3 must also be written back as a float, so the JSON type of
                      // this field does not depend on whether the amount happens to be whole.
                      return c.order()->loyalty().orderPointsSpent() == 3.0 &&
                             c.order()->loyalty().toJson()["orderPointsSpent"].is_number_float();
                  }},
        ValueCase{"/order/orderItems/0/itemType", Json(2.7),
                  [](const AppContext &c) { return c.order()->orderItems()[0].itemType() == 2; }},
        ValueCase{"/roundingRule", Json("None"),
                  [](const AppContext &c) { return c.roundingRule() == RoundingRule::none; }},
        ValueCase{"/roundingRule", Json("Down"),
                  [](const AppContext &c) { return c.roundingRule() == RoundingRule::down; }},
        ValueCase{"/currentIikoScreen", Json("OrderScreen"),
                  [](const AppContext &c) { return !c.isPaymentScreen(); }},
        ValueCase{"/order/status", Json("Closed"),
                  [](const AppContext &c) { return c.order()->isPayed(); }},
        ValueCase{"/order/status", Json("closed"),
                  [](const AppContext &c) { return !c.order()->isPayed(); }},
        ValueCase{"/order/status", Json("CLOSED"),
                  [](const AppContext &c) { return !c.order()->isPayed(); }},
        ValueCase{"/order/orderItems/1", Json::object({{"comment", "a position without primary"}}),
                  [](const AppContext &c) {
                      // A position without a primary product is still readable: it gets an empty
                      // product with zero amounts, so callers can use primary() without a check.
                      const ProductItem &p = c.order()->orderItems()[1].primary();
                      return p.name().isEmpty() && p.quantity().isZero() && p.price().isZero() &&
                             p.cost().isZero() && p.modifiers().isEmpty();
                  }}));

// The same place is given in two notations: the pointer "/order/orderItems/1/primary/price" says
// where to break the fixture, and the key "order.orderItems[1].primary.price" is how the error
// must name it.
struct ContextFailureCase
{
    const char *pointer;
    Json value;
    const char *key;
};

class AppContextFailure : public ::testing::TestWithParam<ContextFailureCase>
{};

TEST_P(AppContextFailure, MakesTheWholeContextUnreadableNamingTheKey)
{
    const ContextFailureCase &c = GetParam();
    try {
        AppContext::fromJson(patched(fixtureJson("app_context.json"), c.pointer, c.value));
        // Reached only if the broken value was accepted. FAIL() returns from the test by default,
        // so the handler below does not swallow it; an exception of another type also fails the
        // test.
        FAIL() << c.pointer << " = " << c.value.dump();
    } catch (const JsonReadError &e) {
        EXPECT_EQ(e.key(), c.key);
    }
}

// No conversion between strings, booleans and numbers is made: 42 is no order number and "true" is
// no flag. Decimals are the exception in taking strings, but the whole text must be a number with
// a point, so "1,5" and "0.150 кг" fail. The floating field orderPointsSpent rejects even "12.5".
// Rounding rules are case-sensitive, so "down" fails where "Down" is read. One bad value deep in a
// list makes the whole context unreadable.
INSTANTIATE_TEST_SUITE_P(
    Fields, AppContextFailure,
    ::testing::Values(
        ContextFailureCase{"/order/number", Json(42), "order.number"},
        ContextFailureCase{"/orderOpened", Json("true"), "orderOpened"},
        ContextFailureCase{"/roundingRule", Json("Nearest"), "roundingRule"},
        ContextFailureCase{"/roundingRule", Json("down"), "roundingRule"},
        ContextFailureCase{"/roundingRule", Json(1), "roundingRule"},
        ContextFailureCase{"/greetingPromoImages", Json("http://127.0.0.1/a.png"),
                           "greetingPromoImages"},
        ContextFailureCase{"/greetingPromoImages/1", Json(5), "greetingPromoImages[1]"},
        ContextFailureCase{"/order/discountAmount", Json("сто"), "order.discountAmount"},
        ContextFailureCase{"/order/discountAmount", Json(true), "order.discountAmount"},
        ContextFailureCase{"/order/orderItems/1/primary/price", Json("1,5"),
                           "order.orderItems[1].primary.price"},
        ContextFailureCase{"/order/orderItems/0/primary/modifiers/1/cost", Json::array(),
                           "order.orderItems[0].primary.modifiers[1].cost"},
        ContextFailureCase{"/order/orderItems/0/secondary", Json("none"),
                           "order.orderItems[0].secondary"},
        ContextFailureCase{"/order/orderItems/0/itemType", Json("1"),
                           "order.orderItems[0].itemType"},
        ContextFailureCase{"/order/loyalty/loyaltyEnabled", Json(1),
                           "order.loyalty.loyaltyEnabled"},
        ContextFailureCase{"/order/loyalty/orderPointsSpent", Json("12.5"),
                           "order.loyalty.orderPointsSpent"},
        ContextFailureCase{"/order/loyalty/promotions/0/tags", Json("акция"),
                           "order.loyalty.promotions[0].tags"},
        ContextFailureCase{"/order/loyalty/recommendations/0/weight", Json("0.150 кг"),
                           "order.loyalty.recommendations[0].weight"},
        ContextFailureCase{"/order/client", Json::array(), "order.client"},
        ContextFailureCase{"/order/client/name", Json(7), "order.client.name"},
        ContextFailureCase{"/order/orderItems", Json::object(), "order.orderItems"},
        ContextFailureCase{"/order/orderItems/0", Json("pizza"), "order.orderItems[0]"}));

TEST(AppContextRecords, RoundingRuleFailureNamesTheValueAndTheSupportedOnes)
{
    try {
        AppContext::fromJson(Json{{"roundingRule", "Nearest"}});
        FAIL();
    } catch (const JsonReadError &e) {
        // The message must quote the rejected value and list the accepted spellings, so a log line
        // alone is enough to correct the sender.
        EXPECT_NE(std::string(e.what()).find("Nearest"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("None, Down, Up"), std::string::npos);
    }
}

TEST(AppContextTotals, PositionSumsBothProductsAndAllModifiers)
{
    // primary 100 with modifiers 10 and 0, secondary 50, position modifier 5: 165; and 0.2.
    const Order order = *fullContext().order();
    EXPECT_EQ(order.orderItems()[0].getTotalPrice(), Decimal(165));
    EXPECT_EQ(order.getTotalPrice(), d("165.2"));
    // The cost of a product does not include its modifiers: 100 of its own plus 10 and 0 makes
    // 110.
    EXPECT_EQ(order.orderItems()[0].primary().getTotalPrice(), Decimal(110));
    // Totals of nothing are zero, so an empty modifier list or a new order needs no special
    // handling by callers.
    EXPECT_EQ(ModifierItem::getTotalPrice({}), Decimal());
    EXPECT_EQ(Order().getTotalPrice(), Decimal());
}

TEST(AppContextTotals, UseCostNeverPriceTimesQuantity)
{
    // The secondary product decides this test. It has a cost of 0.2 but no price or quantity, so
    // price times quantity would give 0.3 + 0.1 + 0 = 0.4 in place of 0.3 + 0.1 + 0.2 = 0.6.
    const Order order = Order::fromJson(JsonParser::parse(
        R"({"orderItems": [{"primary": {"quantity": 3, "price": 0.1, "cost": 0.3}},
                           {"primary": {"quantity": 1, "price": 0.1, "cost": 0.1},
                            "secondary": {"cost": 0.2}}]})"));
    EXPECT_EQ(order.getTotalPrice(), d("0.6"));
    // The printed form is checked too, because the same sum in doubles would come out as
    // 0.6000000000000001.
    EXPECT_EQ(order.getTotalPrice().toStdString(), "0.6");
}

struct EmptyCase
{
    const char *json;
    bool empty;
};

class ProductItemEmpty : public ::testing::TestWithParam<EmptyCase>
{};

TEST_P(ProductItemEmpty, IsEmptyOnlyWithoutNameModifiersPriceAndWithQuantityZeroOrOne)
{
    EXPECT_EQ(ProductItem::fromJson(JsonParser::parse(GetParam().json)).isEmpty(), GetParam().empty)
        << GetParam().json;
}

// Quantities and prices are compared by value, so "1.00" counts as one and "0.00" as zero. Cost
// plays no part: a product costing 5 is still empty here. One modifier makes the product non-empty
// even if that modifier has no content, and a quantity of 0.5 is not rounded to an allowed value.
INSTANTIATE_TEST_SUITE_P(
    Products, ProductItemEmpty,
    ::testing::Values(EmptyCase{"{}", true},
                      EmptyCase{R"({"name": "", "quantity": 1, "price": 0})", true},
                      EmptyCase{R"({"quantity": "1.00", "price": "0.00", "cost": 5})", true},
                      EmptyCase{R"({"name": "Соус", "quantity": 1})", false},
                      EmptyCase{R"({"quantity": 1, "price": 0.01})", false},
                      EmptyCase{R"({"quantity": 2})", false},
                      EmptyCase{R"({"quantity": 0.5})", false},
                      EmptyCase{R"({"modifiers": [{}]})", false}));

// A raw promotion name, the line limit passed to getNameText() and the text expected on screen. A
// limit of 0 keeps all lines.
struct NameCase
{
    const char *name;
    int maxLines;
    const char *text;
};

class PromotionNameText : public ::testing::TestWithParam<NameCase>
{};

TEST_P(PromotionNameText, PreparesTheNameForDisplay)
{
    EXPECT_EQ(
        Promotion(QString::fromUtf8(GetParam().name), {}, {}).getNameText(GetParam().maxLines),
        QString::fromUtf8(GetParam().text));
}

// An empty pair of code marks at the start is removed with the spaces after it; a filled pair
// there stays, and a line break is put before the text that follows. Both a backslash with n and
// "/n" typed as plain characters become line breaks, and a limit of 2 drops the third line.
// Leading white space goes, including the no-break and em spaces. Code marks in the middle of the
// text are left alone.
INSTANTIATE_TEST_SUITE_P(
    Names, PromotionNameText,
    ::testing::Values(NameCase{"!code!!code!  Скидка\\nдня", 0, "Скидка\nдня"},
                      NameCase{"!code!SALE!code! Скидка 10%", 0, "!code!SALE!code! \nСкидка 10%"},
                      NameCase{"Первая/nвторая\\nтретья", 2, "Первая\nвторая"},
                      NameCase{"Одна строка", 3, "Одна строка"}, NameCase{"  \n Текст", 0, "Текст"},
                      NameCase{"\u00a0\u2003Текст", 0, "Текст"},
                      NameCase{"Текст !code!A!code! внутри", 0, "Текст !code!A!code! внутри"}));

} // namespace
