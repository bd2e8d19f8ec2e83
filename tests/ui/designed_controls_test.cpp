/*
 * Instantiates the app's button, divider, icon, field and scaffold in one QML item and reads their
 * resulting colours and sizes through properties of that item. A parameterized test switches the
 * style and compares the controls with a table row, while the plain tests cover button presses, a
 * text colour override and bar icon contrast. Presses go through QML functions on the root item,
 * which counts the action calls and keeps the pending promise's resolver for the test to use.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QJSValue>

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "qml_view_test.h"

namespace {

// Every designed control once, with what its look depends on read out.
const char *const kControls = R"(
import QtQuick
import GuestScreen

Item {
    property int calls: 0
    property var finishAction: null

    readonly property color buttonBackground: button.backgroundColor
    readonly property color buttonText: button.textColor
    readonly property real buttonTextSize: button.textStyle.font.pixelSize
    readonly property color disabledBackground: disabledButton.backgroundColor
    readonly property color disabledText: disabledButton.textColor
    readonly property color dividerColor: divider.lineColor
    readonly property color alternativeDividerColor: alternativeDivider.lineColor
    readonly property real dividerThickness: divider.thickness
    readonly property color iconColor: icon.iconColor
    readonly property color fieldLine: field.underlineColor
    readonly property color errorLine: errorField.underlineColor
    readonly property bool whiteGivesDarkIcons: white.barIconsDark
    readonly property bool darkGivesDarkIcons: dark.barIconsDark

    WidgetAppButton {
        id: button
        text: "ok"
        action: () => {
            calls++
            return new Promise(resolve => finishAction = resolve)
        }
    }
    WidgetAppButton { id: disabledButton; enabled: false; action: () => calls++ }
    WidgetAppDivider { id: divider }
    WidgetAppDivider { id: alternativeDivider; alternativeColor: true }
    WidgetAppIcon { id: icon; asset: "assets/icons/close.32.svg" }
    WidgetAppField { id: field; lineColor: "#123456" }
    WidgetAppField { id: errorField; isError: true; errorText: "x" }
    WidgetAppScaffold { id: white; color: "#FFFFFF" }
    WidgetAppScaffold { id: dark; color: "#1A1A1A" }

    function pressButton() { button.press() }
    function pressDisabled() { disabledButton.press() }
}
)";

struct StyleCase
{
    // Selects the style and also names the test instance, so it must be unique and hold only
    // characters that GoogleTest allows in a name.
    const char *preset;
    // Colours are 0xAARRGGBB, so the leading FF means opaque. They are compared by rgba(), alpha
    // included.
    QRgb buttonBackground;
    QRgb buttonText;
    qreal buttonTextSize;
    QRgb disabledBackground;
    QRgb disabledText;
    QRgb divider;
    QRgb alternativeDivider;
    qreal dividerThickness;
    QRgb icon;
    QRgb error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StyleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StyleCase &c, std::ostream *os)
{
    *os << c.preset;
}

// The modern style's own disabled colour; the view lays a black layer over it.
const StyleCase kStyles[] = {
    {"basic", 0xFFFF1E1E, 0xFFF8F8F8, 20, 0xFFF8F8F8, 0xFFD8D8D8, 0xFFD8D8D8, 0xFFD8D8D8, 1.0,
     0xFF000000, 0xFFFF1E1E},
    {"classic", 0xFFD1B155, 0xFF080808, 14, 0xFF625225, 0xFF080808, 0xFFD8D8D8, 0xFFD8D8D8, 1.5,
     0xFFF8F8F8, 0xFFD15555},
    {"modern", 0xFFFFDC60, 0xFF202020, 20, 0xFF583030, 0xFF202020, 0xFFD0D0D0, 0xFF202020, 2.0,
     0xFF202020, 0xFF7F0000},
};

class DesignedControlsTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        createView(kControls);
    }
    QColor color(const char *name) const { return view->property(name).value<QColor>(); }
    // The view lives in the test's thread, so the method runs directly and its effects are visible
    // when this returns.
    void call(const char *method) { QMetaObject::invokeMethod(view.get(), method); }
};

// Adds only the parameter. The tests on the base fixture run once, not once per style.
class DesignedControlsStyleTest : public DesignedControlsTest,
                                  public ::testing::WithParamInterface<StyleCase>
{};

} // namespace

TEST_P(DesignedControlsStyleTest, ControlsFollowTheStyleSwitch)
{
    const StyleCase &style = GetParam();
    // The preset is chosen first and its colour theme second: classic is read in dark, basic and
    // modern in light.
    service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style.preset));
    // The light theme for every style, so the table reads from one column of the presets.
    service<ServiceOrvelDesign>().setDesignConfigColor(
        QString::fromLatin1(style.preset) == QLatin1String("classic") ? QStringLiteral("dark")
                                                                      : QStringLiteral("light"));

    EXPECT_EQ(color("buttonBackground").rgba(), style.buttonBackground);
    EXPECT_EQ(color("buttonText").rgba(), style.buttonText);
    EXPECT_EQ(view->property("buttonTextSize").toReal(), style.buttonTextSize);
    EXPECT_EQ(color("disabledBackground").rgba(), style.disabledBackground);
    EXPECT_EQ(color("disabledText").rgba(), style.disabledText);
    EXPECT_EQ(color("dividerColor").rgba(), style.divider);
    EXPECT_EQ(color("alternativeDividerColor").rgba(), style.alternativeDivider);
    EXPECT_EQ(view->property("dividerThickness").toReal(), style.dividerThickness);
    EXPECT_EQ(color("iconColor").rgba(), style.icon);
    EXPECT_EQ(color("errorLine").rgba(), style.error);
    // A line colour set on the field itself is kept whatever the style, unlike the error line
    // above, which follows the table.
    EXPECT_EQ(color("fieldLine"), QColor(0x12, 0x34, 0x56));
}

// Each row becomes its own test with the preset as suffix, so a failure names the style.
INSTANTIATE_TEST_SUITE_P(Styles, DesignedControlsStyleTest, ::testing::ValuesIn(kStyles),
                         [](const auto &info) { return std::string(info.param.preset); });

TEST_F(DesignedControlsTest, ButtonRunsItsActionOnceUntilItSettles)
{
    // The action returns a promise that stays pending, so the second press is swallowed and the
    // count stays at 1.
    call("pressButton");
    call("pressButton");
    EXPECT_EQ(view->property("calls").toInt(), 1);

    // The resolver that the action stored; calling it settles the promise of the first press.
    QJSValue finish = view->property("finishAction").value<QJSValue>();
    ASSERT_TRUE(finish.isCallable());
    finish.call();
    // Promise reactions run on the engine's job queue.
    ASSERT_TRUE(waitFor([&] {
        // Presses made before the button is released do nothing. The first one after that raises
        // the count to 2 and leaves a new promise pending, so polling cannot run past 2.
        call("pressButton");
        return view->property("calls").toInt() == 2;
    }));
}

TEST_F(DesignedControlsTest, DisabledButtonIgnoresTaps)
{
    // Calls press() directly instead of sending a tap, so the refusal has to come from the
    // button's own method and not only from input handling.
    call("pressDisabled");
    EXPECT_EQ(view->property("calls").toInt(), 0);
}

TEST_F(DesignedControlsTest, ButtonTextColourOfTheDesignWins)
{
    // The string has alpha first: #ff00ff00 is opaque green, the same value as 0xFF00FF00 below.
    // It replaces the text colour that the basic preset would give.
    setBuildDesign(R"({"preset": "basic", "button_primary_text_color": "#ff00ff00"})");
    service<ToolsEventBus>().post(EventDesignUpdate());
    EXPECT_EQ(color("buttonText").rgba(), 0xFF00FF00);
}

TEST_F(DesignedControlsTest, BarIconsContrastWithTheBackground)
{
    EXPECT_TRUE(view->property("whiteGivesDarkIcons").toBool());
    EXPECT_FALSE(view->property("darkGivesDarkIcons").toBool());
}
