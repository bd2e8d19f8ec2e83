/*
 * Builds a small QML item whose properties bind to the design, scale, translation and asset
 * services, then changes those services and reads the properties again. The item is created once
 * and never rebuilt, so a changed value can only arrive through its bindings. The test is one
 * sequence: each step starts from the style, scale and texts the previous one left behind.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_display_scale.h"
#include "qml_view_test.h"

namespace {

using Json = nlohmann::ordered_json;

// A view's bindings, as the screens write them.
const char *const kView = R"(
import QtQuick
import GuestScreen

Item {
    readonly property color accent: ServiceOrvelDesign.roles.accent.color
    readonly property font titleFont: ServiceOrvelDesign.roles.orderTitle.font
    readonly property real lineHeight: ServiceOrvelDesign.roles.orderTitle.pixelLineHeight
    readonly property bool dark: ServiceOrvelDesign.isDark
    readonly property real divider: ServiceOrvelDesign.dividerSize
    readonly property real cardWidth: ServiceDisplayScale.scale.w(100)
    readonly property string title: Translations.texts.upper("orderTitle")
    readonly property string points: Translations.texts.pluralBonus(22)
    readonly property string promo: ServiceAssets.designedAsset
}
)";

class DesignBindingTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        createView(kView);
    }
    // QObject::property() gives an invalid QVariant for an unknown name, which converts to false
    // or 0, so names here must match the QML exactly.
    QVariant read(const char *name) const { return view->property(name); }
};

} // namespace

TEST_F(DesignBindingTest, ViewsFollowDesignScaleAndTexts)
{
    EXPECT_EQ(read("accent").value<QColor>(), QColor(0xFF, 0x1E, 0x1E));
    EXPECT_FALSE(read("dark").toBool());
    EXPECT_EQ(read("divider").toReal(), 1.0);
    EXPECT_EQ(read("titleFont").value<QFont>().pixelSize(), 40);
    EXPECT_EQ(read("cardWidth").toReal(), 100.0);
    EXPECT_EQ(read("title").toString(), QStringLiteral("ЗАКАЗ"));
    // 22 ends in 2 but is not 12, so Russian uses the "few" plural form.
    EXPECT_EQ(read("points").toString(), QStringLiteral("Балла"));
    EXPECT_TRUE(read("promo").toString().endsWith(QStringLiteral("assets/basic/image_promo.png")));

    // The debug screen switches the style: the override posts the design update.
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("classic"));
    // Read straight after the switch with no event loop in between, so the update has to reach the
    // bindings synchronously.
    EXPECT_EQ(read("accent").value<QColor>(), QColor(0xD1, 0xB1, 0x55));
    EXPECT_TRUE(read("dark").toBool());
    EXPECT_EQ(read("divider").toReal(), 1.5);
    EXPECT_EQ(read("titleFont").value<QFont>().families().first(), QStringLiteral("Helsa Display"));
    EXPECT_TRUE(
        read("promo").toString().endsWith(QStringLiteral("assets/classic/image_promo.png")));

    service<ServiceDisplayScale>().init(DisplayMetrics{{1920, 1080}, 1});
    // Width grows by 1.875 (100 to 187.5) while the line height below grows by 1.40625, so the two
    // do not share one factor.
    EXPECT_EQ(read("cardWidth").toReal(), 187.5);
    EXPECT_EQ(read("titleFont").value<QFont>().pixelSize(), 70);
    EXPECT_DOUBLE_EQ(read("lineHeight").toReal(), 50 * 1.40625);

    // A new build configuration with its texts, announced as the debug screen does.
    service<ServiceOrvelBuildConfig>().setBuildConfig(BuildConfig::fromJson(Json::parse(
        R"({"general_config": {"config": {"caps": false, "preset": "modern"}},
            "texts_model": {"orderTitle": "Ваш заказ"}})")));
    service<ToolsEventBus>().post(EventDesignUpdate());
    // With caps off, upper() returns the text as written; with caps on this would be all capitals,
    // as in the first title check.
    EXPECT_EQ(read("title").toString(), QStringLiteral("Ваш заказ"));
}
