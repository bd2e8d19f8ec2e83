#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include "app/services/service_app_context.h"
#include "qml_view_test.h"
#include "views/order/widget_order_item_price_width_controller.h"

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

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
        window.reset();
        QmlViewTest::TearDown();
    }

    static void store(const Json &positions)
    {
        service<ServiceAppContext>().setContext(
            AppContext::fromJson({{"order", {{"orderItems", positions}}}}));
    }

    void show()
    {
        createView(kOrder);
        engine->setOutputWarningsToStandardError(false);
        QObject::connect(engine.get(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError> &errors) {
                             for (const QQmlError &error : errors)
                                 warnings.append(error.toString());
                         });
        window = std::make_unique<QQuickWindow>();
        window->resize(500, 700);
        qobject_cast<QQuickItem *>(view.get())->setParentItem(window->contentItem());
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
        list = view->findChild<QQuickItem *>(QStringLiteral("orderList"));
        priceWidth = view->findChild<WidgetOrderItemPriceWidthController *>();
        ASSERT_TRUE(list && priceWidth);
    }

    QQuickItem *row(int index) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(int, index));
        return item;
    }
    // The last row lies wholly inside the list's viewport.
    bool lastRowInView() const
    {
        const QQuickItem *last = row(list->property("count").toInt() - 1);
        const qreal top = list->property("contentY").toReal();
        return last && last->y() >= top - 0.5 &&
               last->y() + last->height() <= top + list->height() + 0.5;
    }
    // How often the price column came into force.
    qsizetype completedMeasurements() const
    {
        return loggedMessages().filter(QStringLiteral("Orders fullCreated")).size();
    }

    std::unique_ptr<QQuickWindow> window;
    QStringList warnings;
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

    store(Json::array({position("Борщ"), position("Морс", "2"), position("Чай"), position("Сок")}));
    ASSERT_TRUE(waitFor([&] { return completedMeasurements() == 2; }));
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
    EXPECT_LT(priceWidth->widthInForce(), wide);
}

TEST_F(WidgetOrderTest, ALongOrderShowsItsNewestPositions)
{
    Json positions = Json::array();
    for (int i = 0; i < 40; ++i)
        positions.push_back(position("Блюдо " + std::to_string(i)));
    store(positions);
    show();
    EXPECT_TRUE(waitFor([&] { return lastRowInView(); }));

    positions.push_back(position("Десерт"));
    store(positions);
    ASSERT_EQ(list->property("count").toInt(), 41);
    EXPECT_TRUE(waitFor([&] { return lastRowInView(); }));
    EXPECT_EQ(row(40)->property("name").toString(), QStringLiteral("Десерт"));
}
