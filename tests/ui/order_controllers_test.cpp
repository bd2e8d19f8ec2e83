#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/design_test.h"
#include "views/order/order_controller.h"
#include "views/order/payment_dialog_controller.h"
#include "views/order/widget_order_item_price_width_controller.h"

namespace {

using Json = nlohmann::ordered_json;

class OrderControllersTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->registerLazySingleton<ServiceAppContext>(
            [] { return std::make_shared<ServiceAppContext>(); });
        registry->registerLazySingleton<ToolsMapperDecimal>(
            [] { return std::make_shared<ToolsMapperDecimal>(); });
        registry->registerLazySingleton<ToolsMapper>(
            [] { return std::make_shared<ToolsMapper>(); });
    }

    static void store(const Json &context)
    {
        service<ServiceAppContext>().setContext(AppContext::fromJson(context));
    }
};

TEST_F(OrderControllersTest, PriceColumnWidthComesIntoForceOnlyWhenEveryCellWasMeasured)
{
    WidgetOrderItemPriceWidthController controller;
    controller.setExpectedCount(3);
    controller.checkWidth(50);
    controller.checkWidth(80);
    EXPECT_EQ(controller.widthInForce(), 0);
    controller.checkWidth(60);
    EXPECT_EQ(controller.widthInForce(), 80);
    EXPECT_TRUE(logged(QStringLiteral("Orders fullCreated maxWidth[80]")));
    // A complete set ignores late measurements until the next order resets it.
    controller.checkWidth(200);
    EXPECT_EQ(controller.widthInForce(), 80);
    controller.reset();
    EXPECT_EQ(controller.widthInForce(), 0);
    EXPECT_EQ(controller.expectedCount(), 0);
}

TEST_F(OrderControllersTest, SummaryFollowsTheStoredContextAndItsRoundingRule)
{
    OrderController order;
    EXPECT_EQ(order.sumText(), QStringLiteral("0"));
    EXPECT_EQ(order.totalValue(), 0);
    EXPECT_FALSE(order.loyaltyEnabled());
    EXPECT_TRUE(order.rows().isEmpty());

    store(
        {{"roundingRule", "None"},
         {"order",
          {{"number", "125"},
           {"orderItems",
            Json::array(
                {{{"primary",
                   {{"name", "a"}, {"quantity", 1}, {"price", "1234.75"}, {"cost", "1234.75"}}}}})},
           {"loyalty", {{"orderPointsSpent", 12.349}}},
           {"discountAmount", "150.5"}}}});
    EXPECT_EQ(order.number(), QStringLiteral("125"));
    EXPECT_EQ(order.sumText(), QStringLiteral("1 234.75"));
    EXPECT_EQ(order.discountPlaces(), 2);
    EXPECT_EQ(order.pointsSpentText(), QStringLiteral("12.34"));
    EXPECT_DOUBLE_EQ(order.totalValue(), 1071.9);
    EXPECT_EQ(order.totalPlaces(), 2);
    EXPECT_EQ(order.rows().size(), 1);
}

TEST_F(OrderControllersTest, PaymentMessageNamesTheClientAndCountsTheBonus)
{
    PaymentDialogController payment;
    EXPECT_FALSE(payment.paid());
    EXPECT_EQ(payment.message(),
              service<Translate>().texts().text(QStringLiteral("dialogPaymentMessage")));

    store({{"order",
            {{"status", "Closed"},
             {"client", {{"name", "Анна"}}},
             {"loyalty", {{"orderPointsEarned", 150}}}}}});
    EXPECT_TRUE(payment.paid());
    EXPECT_TRUE(payment.bonusShown());
    EXPECT_TRUE(payment.message().startsWith(QStringLiteral("Анна")));
    EXPECT_FALSE(payment.message().contains(QStringLiteral("%s")));
    EXPECT_EQ(payment.pointsText(), QStringLiteral("+150"));
    EXPECT_EQ(payment.bonusWord(), service<Translate>().texts().pluralBonus(150).toLower());
}

} // namespace
