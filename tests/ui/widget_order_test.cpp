/*
 * Shows the order column in an exposed window and checks its rows, scroll position, price column
 * width, loyalty tiles and zero-value colours. A test puts an order into the application context
 * with store(), in some cases after choosing a look with design(), and then calls show(), which
 * builds the QML view and fills the pointers that the row helpers read. Further store() calls
 * change the order under the living view, and waitFor gives it time to catch up. QML warnings
 * gathered by show() fail the test in TearDown.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "qml_view_test.h"
#include "support/tools/contrast.h"
#include "views/order/widget_order_item_price_width_controller.h"

namespace {

using Json = nlohmann::ordered_json;

const char *const kOrder = R"(
import QtQuick
import GuestScreen

WidgetOrder {
    width: 500
    height: 700
}
)";

// Price and cost get the same text and nothing is multiplied, so position("Морс", "2") still
// carries a cost of "100".
Json position(const std::string &name, const char *quantity = "1", const char *cost = "100")
{
    return {{"primary", {{"name", name}, {"quantity", quantity}, {"price", cost}, {"cost", cost}}}};
}

// The order column in a shown window, over the stored context.
class WidgetOrderTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registerOrderServices();
    }
    void TearDown() override
    {
        EXPECT_EQ(warnings, QStringList());
        // setParentItem made the window only the visual parent, so destroying the window leaves
        // the view itself to its own owner.
        window.reset();
        QmlViewTest::TearDown();
    }

    static void store(const Json &positions, const Json &extra = Json::object())
    {
        Json order = {{"orderItems", positions}};
        // update() merges top-level keys: a "loyalty" in extra lands beside "orderItems", while an
        // "orderItems" in extra would replace the positions.
        order.update(extra);
        service<ServiceAppContext>().setContext(AppContext::fromJson({{"order", order}}));
    }
    static void design(const char *style, const char *theme)
    {
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style));
        service<ServiceOrvelDesign>().setDesignConfigColor(QString::fromLatin1(theme));
    }

    // The ASSERT macros need a function returning void, so the results are handed over through
    // list and priceWidth instead of a return value.
    void show(int width = 500)
    {
        createView(kOrder);
        engine->setOutputWarningsToStandardError(false);
        // Only warnings raised after createView() reach this list; TearDown compares it with an
        // empty one, so a single binding error fails the test.
        QObject::connect(engine.get(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError> &errors) {
                             for (const QQmlError &error : errors)
                                 warnings.append(error.toString());
                         });
        window = std::make_unique<QQuickWindow>();
        window->resize(width, 700);
        // Overrides the 500 written in kOrder, so that the view follows the window when a test
        // asks for another width.
        qobject_cast<QQuickItem *>(view.get())->setWidth(width);
        qobject_cast<QQuickItem *>(view.get())->setParentItem(window->contentItem());
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
        list = view->findChild<QQuickItem *>(QStringLiteral("orderList"));
        priceWidth = view->findChild<WidgetOrderItemPriceWidthController *>();
        ASSERT_TRUE(list && priceWidth);
    }

    QQuickItem *row(int index) const
    {
        // Stays null when the list has no item for the index, such as a row outside the part it
        // has created, so callers check the result.
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, index));
        return item;
    }
    // The last row lies wholly inside the list's viewport.
    bool lastRowInView() const
    {
        // An empty list asks for row -1, gets null and yields false, as does a last row whose item
        // is not made yet.
        const QQuickItem *last = row(list->property("count").toInt() - 1);
        const qreal top = list->property("contentY").toReal();
        // Row positions and contentY share the content's coordinates, and half a pixel absorbs
        // rounding. With contentY 300 and a list 400 high, the row must lie between 299.5 and
        // 700.5.
        return last && last->y() >= top - 0.5 &&
               last->y() + last->height() <= top + list->height() + 0.5;
    }
    // The row at the top of the viewport starts there: none is cut under the title.
    bool firstRowWhole() const
    {
        const qreal top = list->property("contentY").toReal();
        for (int i = 0; i < list->property("count").toInt(); ++i) {
            const QQuickItem *item = row(i);
            // Picks the first created row that reaches below the viewport's top. With the top at
            // 100, a row from 50 to 100 is passed over and one from 100 to 150 counts as whole,
            // but a row from 60 to 120 is cut and gives false.
            if (item && item->y() + item->height() > top + 0.5)
                return item->y() >= top - 0.5;
        }
        return true;
    }
    // The texts of the view named `name`.
    QList<QQuickItem *> named(const char *name) const
    {
        return view->findChildren<QQuickItem *>(QString::fromLatin1(name));
    }
    // The item's drawn box in `other`'s coordinates; a Text's box is its laid-out text.
    static QRectF boxIn(const QQuickItem *item, const QQuickItem *other)
    {
        // A wrapping Text can be wider or higher than its lines, so its content size is used; a
        // non-wrapping one keeps its item size.
        QRectF box(0, 0, item->width(), item->height());
        if (item->inherits("QQuickText") && item->property("wrapMode").toInt() != 0)
            box = QRectF(0, 0, item->property("contentWidth").toReal(),
                         item->property("contentHeight").toReal());
        // A null `other` maps to the scene, which lets boxes from different tiles be compared.
        return item->mapRectToItem(other, box);
    }

    // How often the price column came into force.
    qsizetype completedMeasurements() const
    {
        // The count comes from the log and is cumulative: tests expect 1 after the first order and
        // 2 after the next.
        return loggedMessages().filter(QStringLiteral("Orders fullCreated")).size();
    }

    std::unique_ptr<QQuickWindow> window;
    QStringList warnings;
    // Both pointers belong to the view: they are valid from show() until the view is reset, and
    // the next show() sets them anew.
    QQuickItem *list = nullptr;
    WidgetOrderItemPriceWidthController *priceWidth = nullptr;
};

} // namespace

TEST_F(WidgetOrderTest, AnUpdatedOrderKeepsItsRowsAndMeasuresThePriceColumnAgain)
{
    store(Json::array({position("Борщ"), position("Морс"), position("Чай")}));
    show();
    ASSERT_TRUE(waitFor([&] { return completedMeasurements() == 1; }));
    const qreal width = priceWidth->widthInForce();
    EXPECT_GT(width, 0);
    QQuickItem *first = row(0);
    ASSERT_TRUE(first);

    // One quantity changes and one row is added, but the costs all stay "100", so the second
    // measurement must give the same width.
    store(Json::array({position("Борщ"), position("Морс", "2"), position("Чай"), position("Сок")}));
    ASSERT_TRUE(waitFor([&] { return completedMeasurements() == 2; }));
    // The same pointer means the row's item survived the update; a rebuilt list would normally
    // hand out another one.
    EXPECT_EQ(row(0), first);
    EXPECT_EQ(list->property("count").toInt(), 4);
    EXPECT_EQ(priceWidth->widthInForce(), width);
}

TEST_F(WidgetOrderTest, ARemovedRowIsNotMeasuredAgain)
{
    store(Json::array({position("Борщ"), position("Икра", "1", "1234567"), position("Чай")}));
    show();
    ASSERT_TRUE(waitFor([&] { return completedMeasurements() == 1; }));
    const qreal wide = priceWidth->widthInForce();

    store(Json::array({position("Борщ"), position("Чай")}));
    ASSERT_TRUE(waitFor([&] { return completedMeasurements() == 2; }));
    // The seven-digit cost set the first width. With only "100" left the column must shrink, which
    // it would not if the removed row still counted.
    EXPECT_LT(priceWidth->widthInForce(), wide);
}

TEST_F(WidgetOrderTest, ALongOrderShowsItsNewestPositions)
{
    Json positions = Json::array();
    // Forty rows would fit in the 700 high window only if each were at most 17.5 high, so taller
    // rows force the list to scroll.
    for (int i = 0; i < 40; ++i)
        positions.push_back(position("Блюдо " + std::to_string(i)));
    store(positions);
    show();
    EXPECT_TRUE(waitFor([&] { return lastRowInView(); }));

    positions.push_back(position("Десерт"));
    store(positions);
    // Read without waiting: the row count must follow store() at once, and only the scrolling may
    // take time.
    ASSERT_EQ(list->property("count").toInt(), 41);
    EXPECT_TRUE(waitFor([&] { return lastRowInView(); }));
    EXPECT_EQ(row(40)->property("name").toString(), QStringLiteral("Десерт"));
}

TEST_F(WidgetOrderTest, ANewRowKeepsTheListAtItsEndWithTheTopRowWhole)
{
    Json positions = Json::array();
    for (int i = 0; i < 40; ++i)
        positions.push_back(position("Блюдо " + std::to_string(i)));
    store(positions);
    show();
    // Both conditions together are stricter than sitting at the end. With 40 rows of 50 in a list
    // 680 high, contentY 1320 would show the last row but cut row 26; 1350 starts at row 27 and
    // leaves 30 free below.
    ASSERT_TRUE(waitFor([&] { return lastRowInView() && firstRowWhole(); }));

    // Taller rows than before: the end moves once they are made.
    for (int i = 0; i < 3; ++i) {
        Json withModifiers = position("Пицца " + std::to_string(i));
        // The modifiers sit beside "primary" in the position, not inside it.
        withModifiers["modifiers"] =
            Json::array({{{"name", "Сыр"}, {"quantity", "1"}, {"price", "30"}, {"cost", "30"}},
                         {{"name", "Соус"}, {"quantity", "1"}, {"price", "0"}, {"cost", "0"}}});
        positions.push_back(withModifiers);
    }
    store(positions);
    EXPECT_TRUE(waitFor([&] { return lastRowInView() && firstRowWhole(); }));
    // Settled there, not passing by.
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(lastRowInView());
    EXPECT_TRUE(firstRowWhole());
}

TEST_F(WidgetOrderTest, TheModifiersTitleKeepsItsLetterCaseUnderCapitals)
{
    Json withModifiers = position("Пицца");
    withModifiers["modifiers"] =
        Json::array({{{"name", "Сыр"}, {"quantity", "1"}, {"price", "30"}, {"cost", "30"}}});
    store(Json::array({withModifiers}));
    show();
    // A precondition: without capitals in the default design the letter case checks below would
    // prove nothing.
    ASSERT_TRUE(service<ServiceOrvelDesign>().designConfig().isDefaultUpperCase());
    // Modifiers take list rows of their own, so one position with one modifier gives a count of 3.
    ASSERT_TRUE(waitFor([&] { return list->property("count").toInt() == 3; }));
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(row(i));
        for (const QQuickItem *text : row(i)->findChildren<QQuickItem *>()) {
            if (text->inherits("QQuickText"))
                shown << text->property("text").toString();
        }
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Добавки"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ПИЦЦА")));
    EXPECT_FALSE(shown.contains(QStringLiteral("ДОБАВКИ")));
}

// Holds bare pointers, so the values must outlive the test run, as string literals do.
struct StyleTheme
{
    const char *style;
    const char *theme;
};

// Each TEST_P of this fixture runs once per style and theme pair, six times in all.
class WidgetOrderLooks : public WidgetOrderTest, public ::testing::WithParamInterface<StyleTheme>
{};

// Two tiles share a narrow row (the order column of a square screen) and a wide one; a tall
// bonus number and long titles must neither run into each other nor be cut.
TEST_P(WidgetOrderLooks, LoyaltyTilesKeepTheirTitlesAndNumbersWholeAndApart)
{
    design(GetParam().style, GetParam().theme);
    store(Json::array({position("Борщ")}), {{"loyalty",
                                             {{"promotionsApplied", 2},
                                              {"orderPointsEarned", 1250},
                                              {"bonusEarnEnabled", true},
                                              {"loyaltyEnabled", true}}}});
    for (const int width : {500, 640}) {
        show(width);
        const QList<QQuickItem *> numbers = named("loyaltyTileNumber");
        const QList<QQuickItem *> titles = named("loyaltyTileTitle");
        ASSERT_EQ(numbers.size(), 2);
        ASSERT_EQ(titles.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            // Numbers and titles are paired by index. A title from the other tile would map
            // outside this one and fail the containment check.
            QQuickItem *tile = numbers[i]->parentItem();
            const QRectF inside =
                QRectF(0, 0, tile->width(), tile->height()).adjusted(-1, -1, 1, 1);
            const QRectF number = boxIn(numbers[i], tile);
            const QRectF title = boxIn(titles[i], tile);
            EXPECT_TRUE(inside.contains(number)) << width << " number " << i;
            EXPECT_TRUE(inside.contains(title)) << width << " title " << i;
            EXPECT_FALSE(titles[i]->property("truncated").toBool()) << width << " title " << i;
            EXPECT_FALSE(number.intersects(title)) << width << " tile " << i;
        }
        EXPECT_FALSE(boxIn(numbers[0], nullptr).intersects(boxIn(numbers[1], nullptr))) << width;
        // Each width gets a fresh window and view, since show() builds both again.
        window.reset();
        view.reset();
    }
}

// Zero values are drawn subdued but never in the colour of the column they lie on.
TEST_P(WidgetOrderLooks, ZeroDiscountAndPointsStayVisible)
{
    design(GetParam().style, GetParam().theme);
    // The order carries no discount or loyalty data, which is what makes the values below zero
    // ones.
    store(Json::array({position("Борщ")}));
    show();
    const QColor page = service<ServiceOrvelDesign>().roles().homePage().color;
    for (const char *name : {"discountValue", "discountCurrency", "pointsValue"}) {
        ASSERT_EQ(named(name).size(), 1) << name;
        const QColor colour = named(name).first()->property("color").value<QColor>();
        EXPECT_GE(Contrast::ratio(colour, page), Contrast::kSubdued) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StylesAndThemes, WidgetOrderLooks,
    ::testing::Values(StyleTheme{"basic", "light"}, StyleTheme{"basic", "dark"},
                      StyleTheme{"classic", "light"}, StyleTheme{"classic", "dark"},
                      StyleTheme{"modern", "light"}, StyleTheme{"modern", "dark"}),
    [](const ::testing::TestParamInfo<StyleTheme> &info) {
        // Gives names such as "basic_light". GoogleTest accepts only letters, digits and
        // underscores here, and the names must be unique.
        return std::string(info.param.style) + "_" + info.param.theme;
    });
