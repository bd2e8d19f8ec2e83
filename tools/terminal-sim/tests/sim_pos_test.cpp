/*
 * Feeds JSON commands to the simulated POS and checks the AppContext it then presents to the
 * display. Each command goes through SimPos::apply(), which changes the state or throws
 * std::invalid_argument, and context() shows the result. Most tests start from the same open order
 * of two dishes, so the expected sums trace back to that helper. Order matters to the commands: an
 * order has to be opened before dishes are added or payment starts, and paying shuts it to further
 * dishes.
 */
#include <gtest/gtest.h>

#include "sim_pos.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kTerminal = QStringLiteral("plugin-terminal");

// Leaves one open, unpaid order: two portions at 420 with a double modifier at 40, and one dish at
// 230.5 with no quantity given. Amounts are passed both as strings and as numbers on purpose,
// since apply() has to take either form.
SimPos openOrderWithTwoDishes()
{
    SimPos pos(kTerminal);
    pos.apply({{"do", "open"}, {"number", "47"}});
    pos.apply(
        {{"do", "add"},
         {"name", "Пельмени"},
         {"quantity", "2"},
         {"price", "420"},
         {"modifiers", Json::array({{{"name", "Масло"}, {"price", "40"}, {"quantity", 2}}})}});
    pos.apply({{"do", "add"}, {"name", "Капучино"}, {"price", 230.5}});
    return pos;
}

} // namespace

TEST(SimPosTest, OrderCarriesPositionsModifiersAndTotals)
{
    const AppContext context = openOrderWithTwoDishes().context();
    ASSERT_TRUE(context.order());
    EXPECT_EQ(context.terminalId(), kTerminal);
    EXPECT_EQ(context.orderOpened(), true);
    EXPECT_EQ(context.currentIikoScreen(), SimPos::kEditScreen);
    const Order &order = *context.order();
    EXPECT_EQ(order.number(), QStringLiteral("47"));
    ASSERT_EQ(order.orderItems().size(), 2);
    const ProductItem &dumplings = order.orderItems()[0].primary();
    // Price times quantity, 420 * 2, without the modifier, which carries its own cost.
    EXPECT_EQ(dumplings.cost().toString(), QStringLiteral("840"));
    ASSERT_EQ(dumplings.modifiers().size(), 1);
    // 40 * 2 from the modifier's own quantity. It is not multiplied again by the two portions,
    // which would give 160.
    EXPECT_EQ(dumplings.modifiers()[0].cost().toString(), QStringLiteral("80"));
    // 840 + 80 + 230.5: the screen computes its total from the costs the POS sends.
    EXPECT_EQ(order.getTotalPrice().toString(), QStringLiteral("1150.5"));
    EXPECT_FALSE(order.isPayed());
}

TEST(SimPosTest, ContextReadsBackUnchangedThroughTheScreensReader)
{
    SimPos pos = openOrderWithTwoDishes();
    // Client, greeting, points and discount are set first so that these optional parts take part
    // in the round trip as well.
    pos.apply({{"do", "client"},
               {"client", {{"name", "Анна"}, {"surname", "Смирнова"}}},
               {"greeting", "Анна, рады видеть вас!"},
               {"points_total", 1840}});
    pos.apply({{"do", "discount"}, {"amount", "150.50"}});
    const Json written = pos.context().toJson();
    // ordered_json compares objects with their key order, so a field that is lost, altered or
    // written in another place fails here.
    EXPECT_EQ(AppContext::fromJson(written).toJson(), written);
}

TEST(SimPosTest, LoyaltyClientEarnsPointsOnTheDiscountedTotal)
{
    SimPos pos = openOrderWithTwoDishes();
    // The order already has a total, but without a client it earns nothing.
    EXPECT_EQ(pos.context().order()->loyalty().orderPointsEarned(), 0);
    pos.apply({{"do", "client"}, {"client", {{"name", "Анна"}}}, {"points_total", 1840}});
    // 1150.5 - 150.5 leaves a round 1000 for the points; on the undiscounted total the result
    // would differ.
    pos.apply({{"do", "discount"}, {"amount", "150.5"}});
    const Order order = *pos.context().order();
    EXPECT_EQ(order.client()->name(), QStringLiteral("Анна"));
    EXPECT_EQ(order.loyalty().clientPointsTotal(), 1840);
    EXPECT_TRUE(order.loyalty().bonusEarnEnabled());
    EXPECT_EQ(order.discountAmount().toString(), QStringLiteral("150.5"));
    EXPECT_EQ(order.loyalty().promotionsApplied(), 1);
    // 5% of 1000, the default earn rate.
    EXPECT_EQ(order.loyalty().orderPointsEarned(), 50);
}

TEST(SimPosTest, PaymentThenCloseReturnsToIdleKeepingTheSetup)
{
    SimPos pos(kTerminal);
    // Sent before an order exists: setup belongs to the terminal, not to the order, which is why
    // it can outlive the close below.
    pos.apply(
        {{"do", "setup"}, {"greeting_promo_images", {"qrc:/a.png"}}, {"rounding_rule", "Up"}});
    pos.apply({{"do", "open"}, {"number", "1"}});
    pos.apply({{"do", "add"}, {"name", "Чай"}, {"price", "100"}});
    pos.apply({{"do", "pay_screen"}});
    // The payment screen and the paid flag are separate: pay_screen switches only the first, and
    // pay sets the flag while the screen stays. A reader that needs to tell the two stages apart
    // must look at isPayed().
    EXPECT_TRUE(pos.context().isPaymentScreen());
    EXPECT_FALSE(pos.context().order()->isPayed());
    pos.apply({{"do", "pay"}});
    EXPECT_TRUE(pos.context().isPaymentScreen());
    EXPECT_TRUE(pos.context().order()->isPayed());
    pos.apply({{"do", "close"}});
    const AppContext idle = pos.context();
    EXPECT_EQ(idle.orderOpened(), false);
    EXPECT_FALSE(idle.order());
    EXPECT_FALSE(idle.isPaymentScreen());
    EXPECT_EQ(idle.greetingPromoImages(), QStringList{QStringLiteral("qrc:/a.png")});
    EXPECT_EQ(idle.roundingRule(), RoundingRule::up);
}

TEST(SimPosTest, RemoveTakesTheLastPositionOfThatName)
{
    SimPos pos(kTerminal);
    pos.apply({{"do", "open"}, {"number", "1"}});
    pos.apply({{"do", "add"}, {"name", "Чай"}, {"price", "100"}});
    pos.apply({{"do", "add"}, {"name", "Сырники"}, {"price", "300"}});
    pos.apply({{"do", "add"}, {"name", "Чай"}, {"price", "120"}});
    // Two positions share the name, at 100 and 120. The search runs from the end, so the one at
    // 120 goes and the first stays in its place ahead of the other dish.
    pos.apply({{"do", "remove"}, {"name", "Чай"}});
    const auto items = pos.context().order()->orderItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].primary().price().toString(), QStringLiteral("100"));
    EXPECT_EQ(items[1].primary().name(), QStringLiteral("Сырники"));
}

// One command that must be refused. The name becomes the suffix of the generated test, so it has
// to be unique and made of letters and digits.
struct RefusedCommand
{
    const char *name;
    Json command;
};

class SimPosRefusalTest : public testing::TestWithParam<RefusedCommand>
{};

// Compares the full JSON before and after, so a command that changes something and only then
// throws fails. apply() therefore has to check its whole input before it touches the state.
TEST_P(SimPosRefusalTest, LeavesTheStateAsItWas)
{
    SimPos pos = openOrderWithTwoDishes();
    const Json before = pos.context().toJson();
    EXPECT_THROW(pos.apply(GetParam().command), std::invalid_argument);
    EXPECT_EQ(pos.context().toJson(), before);
}

// The order from the helper is open and unpaid, so add, remove, client and discount are refused
// for their own bad field and not for lack of an order, while SecondOpen is refused because of
// that order. Keep one fault per row, or a row could pass for the wrong reason.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimPosRefusalTest,
    testing::Values(
        RefusedCommand{"UnknownCommand", {{"do", "dance"}}},
        RefusedCommand{"NoDo", {{"name", "Чай"}}},
        RefusedCommand{"SecondOpen", {{"do", "open"}, {"number", "2"}}},
        RefusedCommand{"PriceNotAnAmount", {{"do", "add"}, {"name", "Чай"}, {"price", "сто"}}},
        RefusedCommand{"PriceMissing", {{"do", "add"}, {"name", "Чай"}}},
        RefusedCommand{"ZeroQuantity",
                       {{"do", "add"}, {"name", "Чай"}, {"price", "1"}, {"quantity", "0"}}},
        RefusedCommand{"ModifierWithoutName",
                       {{"do", "add"},
                        {"name", "Чай"},
                        {"price", "1"},
                        {"modifiers", Json::array({{{"price", "1"}}})}}},
        RefusedCommand{"RemoveUnknown", {{"do", "remove"}, {"name", "Борщ"}}},
        RefusedCommand{"ClientNotObject", {{"do", "client"}, {"client", "Анна"}}},
        RefusedCommand{"NegativeDiscount", {{"do", "discount"}, {"amount", "-1"}}},
        RefusedCommand{"BadRoundingRule", {{"do", "setup"}, {"rounding_rule", "Half"}}},
        RefusedCommand{"BadPromotion", {{"do", "setup"}, {"promotions", Json::array({1})}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers both ends of the order's life: before open, dishes and the payment screen are refused,
// and after pay, so is another dish.
TEST(SimPosTest, OrderCommandsNeedAnOpenUnpaidOrder)
{
    SimPos pos(kTerminal);
    EXPECT_THROW(pos.apply({{"do", "add"}, {"name", "Чай"}, {"price", "1"}}),
                 std::invalid_argument);
    EXPECT_THROW(pos.apply({{"do", "pay_screen"}}), std::invalid_argument);
    pos.apply({{"do", "open"}, {"number", "1"}});
    // Accepted without a pay_screen before it, so payment does not depend on that screen having
    // been shown.
    pos.apply({{"do", "pay"}});
    EXPECT_THROW(pos.apply({{"do", "add"}, {"name", "Чай"}, {"price", "1"}}),
                 std::invalid_argument);
}
