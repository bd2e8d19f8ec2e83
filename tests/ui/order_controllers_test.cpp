/*
 * Drives the controllers behind the order view and reads back their properties, model rows and
 * signals. The column width tests feed measurements in directly, after saying how many cells to
 * expect. The other tests write JSON into the application context service with store(), and
 * controllers built on the same services follow it without being called. The row model tests store
 * two positions before building the controller and attaching spies, so the spies see just what a
 * later store() changes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/order_list_rows.h"
#include "support/design_test.h"
#include "views/order/order_controller.h"
#include "views/order/payment_dialog_controller.h"
#include "views/order/widget_order_item_price_width_controller.h"

namespace {

using Json = nlohmann::ordered_json;

class OrderControllersTest : public DesignTest
{
protected:
    // Services are registered before the test body runs, because the controllers are constructed
    // there.
    void SetUp() override
    {
        DesignTest::SetUp();
        registerOrderServices();
    }

    // Parses a whole context from this JSON alone, so a test repeats what it wants to keep: a
    // position left out of the next call counts as removed.
    static void store(const Json &context)
    {
        service<ServiceAppContext>().setContext(AppContext::fromJson(context));
    }
};

TEST_F(OrderControllersTest, PriceColumnWidthComesIntoForceOnlyWhenEveryCellWasMeasured)
{
    WidgetOrderItemPriceWidthController controller;
    // Three cells are expected, so 50 and 80 leave the width at 0. The third report, 60, completes
    // the set and brings the maximum, 80, into force rather than the last value.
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
    // Unlike restart(), reset() gives up the width in force as well as the expected count.
    controller.reset();
    EXPECT_EQ(controller.widthInForce(), 0);
    EXPECT_EQ(controller.expectedCount(), 0);
}

TEST_F(OrderControllersTest, ANewOrderKeepsTheColumnWidthUntilItsCellsWereMeasured)
{
    WidgetOrderItemPriceWidthController controller;
    controller.restart(2);
    controller.checkWidth(50);
    controller.checkWidth(80);
    ASSERT_EQ(controller.widthInForce(), 80);
    // Created after the first width came into force, so the step from 0 to 80 is not counted.
    QSignalSpy widthChanges(&controller, &WidgetOrderItemPriceWidthController::widthInForceChanged);

    // Every update of the order measures again: the rows must not be laid out for a column
    // with no width in force and then again for the same width as before.
    controller.restart(3);
    EXPECT_EQ(controller.widthInForce(), 80);
    // The set 80, 40, 30 has the same maximum as before, so completing it emits no signal.
    controller.checkWidth(80);
    controller.checkWidth(40);
    controller.checkWidth(30);
    EXPECT_EQ(controller.widthInForce(), 80);
    EXPECT_EQ(widthChanges.size(), 0);

    // The widest price left the order: the column narrows once the new set is complete.
    controller.restart(2);
    controller.checkWidth(40);
    EXPECT_EQ(controller.widthInForce(), 80);
    controller.checkWidth(30);
    EXPECT_EQ(controller.widthInForce(), 40);
    // One signal for the whole set: the width went straight from 80 to 40 without passing through
    // 0.
    EXPECT_EQ(widthChanges.size(), 1);
}

TEST_F(OrderControllersTest, SummaryFollowsTheStoredContextAndItsRoundingRule)
{
    OrderController order;
    // No context is stored yet, so these are the values a view binds to before an order arrives.
    EXPECT_EQ(order.sumText(), QStringLiteral("0"));
    EXPECT_EQ(order.totalValue(), 0);
    EXPECT_FALSE(order.loyaltyEnabled());
    EXPECT_EQ(order.rows()->rowCount(), 0);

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
    // Two places although the discount has one decimal, 150.5; the total, 1071.9, is given two as
    // well.
    EXPECT_EQ(order.discountPlaces(), 2);
    // 12.349 is cut to 12.34; rounding to nearest would give 12.35.
    EXPECT_EQ(order.pointsSpentText(), QStringLiteral("12.34"));
    // The total starts from the uncut points: 1234.75 - 150.5 - 12.349 = 1071.901, brought to
    // 1071.9. Subtracting the displayed 12.34 would give 1071.91.
    EXPECT_DOUBLE_EQ(order.totalValue(), 1071.9);
    EXPECT_EQ(order.totalPlaces(), 2);
    EXPECT_EQ(order.rows()->rowCount(), 1);
}

TEST_F(OrderControllersTest, PaymentMessageNamesTheClientAndCountsTheBonus)
{
    PaymentDialogController payment;
    EXPECT_FALSE(payment.paid());
    // With no client to name, the message is the plain translated text.
    EXPECT_EQ(payment.message(),
              service<Translate>().texts().text(QStringLiteral("dialogPaymentMessage")));

    // The controller already exists here, so it has to pick up the closed order from the context
    // change.
    store({{"order",
            {{"status", "Closed"},
             {"client", {{"name", "Анна"}}},
             {"loyalty", {{"orderPointsEarned", 150}}}}}});
    EXPECT_TRUE(payment.paid());
    EXPECT_TRUE(payment.bonusShown());
    EXPECT_TRUE(payment.message().startsWith(QStringLiteral("Анна")));
    // A leftover placeholder would mean that the name was put in front of the template instead of
    // into it.
    EXPECT_FALSE(payment.message().contains(QStringLiteral("%s")));
    EXPECT_EQ(payment.pointsText(), QStringLiteral("+150"));
    // The word form depends on the number, so it is asked for with the same 150.
    EXPECT_EQ(payment.bonusWord(), service<Translate>().texts().pluralBonus(150).toLower());
}

// A position of one product at 100 with its own modifiers.
Json position(const char *name, const char *quantity = "1", Json modifiers = Json::array())
{
    // Quantity leaves price and cost at 100, so a test that changes it alters a single field of
    // the position.
    return {
        {"primary", {{"name", name}, {"quantity", quantity}, {"price", "100"}, {"cost", "100"}}},
        {"modifiers", modifiers}};
}

Json modifier(const char *name)
{
    return {{"name", name}, {"quantity", "1"}, {"price", "30"}, {"cost", "30"}};
}

Json orderOf(Json positions)
{
    return {{"order", {{"orderItems", positions}}}};
}

// The order list as the view sees it, with every change it is told of checked for consistency.
class OrderListModelTest : public OrderControllersTest
{
protected:
    void SetUp() override
    {
        OrderControllersTest::SetUp();
        // The order matters: positions first, then the controller, then the spies. The model
        // therefore starts with two rows and no recorded signals.
        store(orderOf(Json::array({position("Борщ"), position("Морс")})));
        order = std::make_unique<OrderController>();
        // The tester checks the model again as its signals arrive; in Fatal mode a broken rule
        // ends the run through qFatal instead of a log line.
        tester = std::make_unique<QAbstractItemModelTester>(
            model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        inserted = std::make_unique<QSignalSpy>(model(), &QAbstractItemModel::rowsInserted);
        removed = std::make_unique<QSignalSpy>(model(), &QAbstractItemModel::rowsRemoved);
        changed = std::make_unique<QSignalSpy>(model(), &QAbstractItemModel::dataChanged);
        resets = std::make_unique<QSignalSpy>(model(), &QAbstractItemModel::modelReset);
    }

    OrderListModel *model() { return order->rows(); }
    // Builds the rows from scratch out of the stored context, as a reference for the model that
    // was updated step by step. It dereferences the order, so one must be stored.
    static QList<OrderListRow> expectedRows()
    {
        return OrderListRows::build(*service<ServiceAppContext>().payload()->order(),
                                    service<ToolsMapperDecimal>());
    }
    // The first and last row of the range a signal reported.
    static std::pair<int, int> range(const QSignalSpy &spy, qsizetype at)
    {
        // Argument 0 of these signals is the parent index; 1 and 2 are the first and last row,
        // both inclusive.
        return {spy.at(at).at(1).toInt(), spy.at(at).at(2).toInt()};
    }
    // dataChanged carries two model indexes instead of row numbers, so the rows are taken from
    // arguments 0 and 1.
    static std::pair<int, int> changedRange(const QSignalSpy &spy, qsizetype at)
    {
        return {spy.at(at).at(0).value<QModelIndex>().row(),
                spy.at(at).at(1).value<QModelIndex>().row()};
    }
    QVariant data(int row, OrderListModel::Role role)
    {
        return model()->data(model()->index(row), role);
    }
    // Resets are not cleared, so their count covers the test from its start.
    void clearSpies()
    {
        inserted->clear();
        removed->clear();
        changed->clear();
    }

    // Members are destroyed in reverse order, so the spies and the tester go before the controller
    // whose model they watch.
    std::unique_ptr<OrderController> order;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QSignalSpy> inserted;
    std::unique_ptr<QSignalSpy> removed;
    std::unique_ptr<QSignalSpy> changed;
    std::unique_ptr<QSignalSpy> resets;
};

} // namespace

TEST_F(OrderListModelTest, AnAddedPositionInsertsOneRow)
{
    store(orderOf(Json::array({position("Борщ"), position("Морс"), position("Чай")})));
    ASSERT_EQ(inserted->size(), 1);
    // Rows 0 and 1 stay where they are, and the new position becomes row 2.
    EXPECT_EQ(range(*inserted, 0), std::make_pair(2, 2));
    EXPECT_EQ(removed->size(), 0);
    EXPECT_EQ(changed->size(), 0);
    EXPECT_EQ(resets->size(), 0);
    EXPECT_EQ(data(2, OrderListModel::NameRole).toString(), QStringLiteral("Чай"));
}

TEST_F(OrderListModelTest, AChangedQuantityChangesOneRow)
{
    store(orderOf(Json::array({position("Борщ", "2"), position("Морс")})));
    ASSERT_EQ(changed->size(), 1);
    EXPECT_EQ(changedRange(*changed, 0), std::make_pair(0, 0));
    EXPECT_EQ(data(0, OrderListModel::QuantityRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(inserted->size(), 0);
    EXPECT_EQ(removed->size(), 0);
    EXPECT_EQ(resets->size(), 0);
}

TEST_F(OrderListModelTest, AModifierInsertsItsLinesAndWidensTheNextDivider)
{
    store(orderOf(Json::array(
        {position("Борщ", "1", Json::array({modifier("Сметана")})), position("Морс")})));
    ASSERT_EQ(inserted->size(), 1);
    // Борщ keeps row 0 and its modifier brings two rows, 1 and 2; the modifier itself is row 2.
    EXPECT_EQ(range(*inserted, 0), std::make_pair(1, 2));
    ASSERT_EQ(changed->size(), 1);
    // Морс moved from row 1 to row 3. Its divider gap depends on what stands above it, so it is
    // reported as changed although its own data is the same.
    EXPECT_EQ(changedRange(*changed, 0), std::make_pair(3, 3));
    EXPECT_EQ(data(3, OrderListModel::DividerGapRole).toInt(), 17);
    EXPECT_EQ(removed->size(), 0);

    // The modifier line as the view draws it.
    EXPECT_EQ(data(2, OrderListModel::KindRole).toInt(), int(OrderListModel::Kind::Modifier));
    EXPECT_EQ(data(2, OrderListModel::IndentRole).toInt(), 1);
    EXPECT_EQ(data(2, OrderListModel::PriceRole).toString(), QStringLiteral("+ 30"));
    EXPECT_TRUE(data(2, OrderListModel::SurchargeRole).toBool());
    // A modifier belongs to the position above it, so the divider comes before the next position
    // instead.
    EXPECT_FALSE(data(2, OrderListModel::DividedRole).toBool());
    EXPECT_TRUE(data(3, OrderListModel::DividedRole).toBool());
    // QML delegates read the role by this name, so renaming it breaks them without a compile
    // error.
    EXPECT_EQ(model()->roleNames().value(OrderListModel::GapBeforeRole), "gapBefore");
}

TEST_F(OrderListModelTest, ARemovedPositionTakesItsLinesAway)
{
    store(orderOf(Json::array(
        {position("Борщ", "1", Json::array({modifier("Сметана")})), position("Морс")})));
    // Adding the modifier has already recorded an insertion and a change, which must not count
    // below.
    clearSpies();
    store(orderOf(Json::array({position("Морс")})));
    ASSERT_EQ(removed->size(), 1);
    // Борщ and the two rows of its modifier leave as one range, and Морс moves from row 3 to row
    // 0.
    EXPECT_EQ(range(*removed, 0), std::make_pair(0, 2));
    // Морс stays, now first: no divider above it.
    ASSERT_EQ(changed->size(), 1);
    EXPECT_EQ(changedRange(*changed, 0), std::make_pair(0, 0));
    EXPECT_FALSE(data(0, OrderListModel::DividedRole).toBool());
    EXPECT_EQ(inserted->size(), 0);
}

TEST_F(OrderListModelTest, RowsFollowEveryOrderWithoutAReset)
{
    const Json compound = {
        {"primary", {{"name", "Пицца"}, {"quantity", "1"}, {"price", "300"}, {"cost", "300"}}},
        {"secondary",
         {{"name", "Половина"}, {"quantity", "1"}, {"price", "200"}, {"cost", "200"}}}};
    // Each list is applied on top of the one before, so their sequence matters: a swap, an
    // insertion in the middle with a new quantity, removals around a kept position, an empty
    // order, and a refill with two equal positions.
    const Json orders[] = {
        orderOf(Json::array({position("Морс"), position("Борщ")})),
        orderOf(Json::array({position("Морс"), compound, position("Борщ", "3")})),
        orderOf(Json::array({compound, position("Чай", "1", Json::array({modifier("Сахар")}))})),
        orderOf(Json::array()),
        orderOf(Json::array({position("Борщ"), position("Морс"), position("Борщ")})),
    };
    for (const Json &next : orders) {
        store(next);
        // Whole rows are compared, so a field left stale by a partial update fails too; the
        // printed JSON tells which step it was.
        EXPECT_TRUE(model()->rows() == expectedRows()) << next.dump();
    }
    // A reset would make the view rebuild its delegates, so even emptying the order must go
    // through row removals.
    EXPECT_EQ(resets->size(), 0);
}
