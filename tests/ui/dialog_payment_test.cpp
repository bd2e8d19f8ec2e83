/*
 * Checks what the payment overlay displays for a closed and for a new order, once per listed pair
 * of style and theme. The fixture puts the pair into the design service, then show() stores an
 * order status in the app context and builds the overlay over it. Only after show() can child()
 * look items up, and styleColour() reads the expected colour from that same design service.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QQuickItem>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "qml_view_test.h"

namespace {

using Json = nlohmann::ordered_json;

struct StyleTheme
{
    const char *style;
    const char *theme;
};

// The payment overlay over the stored context, in one style and theme.
class DialogPaymentTest : public QmlViewTest, public ::testing::WithParamInterface<StyleTheme>
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registerOrderServices();
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(GetParam().style));
        service<ServiceOrvelDesign>().setDesignConfigColor(QString::fromLatin1(GetParam().theme));
    }

    void show(const char *status)
    {
        service<ServiceAppContext>().setContext(
            AppContext::fromJson({{"currentIikoScreen", "OrderPayScreen"},
                                  {"order", {{"status", status}, {"orderItems", Json::array()}}}}));
        createView(
            "import QtQuick\nimport GuestScreen\nDialogPayment { width: 1000; height: 800 }");
    }
    QQuickItem *child(const char *name) const
    {
        return view->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // The colour `member` of the active style's record.
    QColor styleColour(const char *member) const
    {
        // The style name picks the record, and a name other than classic or modern falls to the
        // basic one. A member the record lacks gives an invalid QColor, which equals no real
        // colour, so a missing entry fails the comparison.
        const DesignConfig &config = service<ServiceOrvelDesign>().designConfig();
        const QString style = QString::fromLatin1(GetParam().style);
        const QString name = QString::fromLatin1(member);
        const std::optional<DesignColor> colour =
            style == QLatin1String("classic")  ? config.designConfigClassic->color(name)
            : style == QLatin1String("modern") ? config.designConfigModern->color(name)
                                               : config.designConfigBasic->color(name);
        return colour ? colour->toQColor() : QColor();
    }
};

} // namespace

TEST_P(DialogPaymentTest, APaidOrderShowsTheDoneMarkInTheStylesSuccessColour)
{
    show("Closed");
    // findChild gives null for an unknown object name, so both items are asserted before they are
    // dereferenced.
    ASSERT_TRUE(child("paymentDone") && child("paymentProgress"));
    EXPECT_TRUE(child("paymentDone")->isVisible());
    EXPECT_FALSE(child("paymentProgress")->isVisible());
    const QColor done = child("paymentDone")->property("color").value<QColor>();
    EXPECT_EQ(done, styleColour("success"));
    EXPECT_NE(done, service<ServiceOrvelDesign>().roles().paymentCard().color);
}

TEST_P(DialogPaymentTest, WaitingShowsTheDesignedProgressIndicator)
{
    show("New");
    ASSERT_TRUE(child("paymentDone") && child("paymentProgress"));
    EXPECT_FALSE(child("paymentDone")->isVisible());
    EXPECT_TRUE(child("paymentProgress")->isVisible());
    // A type defined in QML gets a generated suffix on its class name, so only the start can be
    // compared.
    EXPECT_TRUE(QByteArray(child("paymentProgress")->metaObject()->className())
                    .startsWith("WidgetAppProgressIndicator"));
    EXPECT_DOUBLE_EQ(child("paymentProgress")->height(),
                     service<ServiceDisplayScale>().scale().h(50));
}

INSTANTIATE_TEST_SUITE_P(
    StylesAndThemes, DialogPaymentTest,
    ::testing::Values(StyleTheme{"basic", "light"}, StyleTheme{"basic", "dark"},
                      StyleTheme{"classic", "light"}, StyleTheme{"classic", "dark"},
                      StyleTheme{"modern", "light"}, StyleTheme{"modern", "dark"}),
    [](const ::testing::TestParamInfo<StyleTheme> &info) {
        // Gives names such as basic_light. They must be unique and free of dashes and spaces for
        // gtest.
        return std::string(info.param.style) + "_" + info.param.theme;
    });
