#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "support/fixtures.h"
#include "support/offscreen_displays.h"
#include "support/test_registry.h"
#include "views/guest_display_placement.h"

namespace {

using Display = GuestDisplayPlacement::Display;

struct ChoiceCase
{
    const char *setting;
    QList<Display> displays;
    int index;
    bool matched;
};

// The POS's own monitor first (the primary), the guest's to its right, a bigger one further on.
const Display kTill{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080)};
const Display kGuest{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024)};
const Display kWide{QStringLiteral("HDMI-2"), QRect(3200, 0, 2560, 1440)};
const Display kSameSize{QStringLiteral("DP-2"), QRect(3200, 0, 1280, 1024)};

class GuestDisplayChoiceTest : public testing::TestWithParam<ChoiceCase>
{};

} // namespace

TEST_P(GuestDisplayChoiceTest, SettingPicksTheDisplayElseThePrimary)
{
    const ChoiceCase &c = GetParam();
    const GuestDisplayPlacement::Choice choice =
        GuestDisplayPlacement::choose(QString::fromUtf8(c.setting), c.displays);
    EXPECT_EQ(choice.index, c.index) << "setting \"" << c.setting << "\"";
    EXPECT_EQ(choice.matched, c.matched) << "setting \"" << c.setting << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuestDisplayChoiceTest,
    testing::Values(
        // Empty: the primary, as before the setting existed.
        ChoiceCase{"", {kTill, kGuest}, 0, true}, ChoiceCase{"  ", {kTill, kGuest}, 0, true},
        // Names as the platform reports them.
        ChoiceCase{"HDMI-1", {kTill, kGuest}, 1, true},
        ChoiceCase{" HDMI-1 ", {kTill, kGuest}, 1, true},
        ChoiceCase{"DP-1", {kTill, kGuest}, 0, true},
        // 1-based places in the platform's order.
        ChoiceCase{"1", {kTill, kGuest}, 0, true}, ChoiceCase{"2", {kTill, kGuest}, 1, true},
        ChoiceCase{"3", {kTill, kGuest, kWide}, 2, true},
        // The largest that is not the primary; of two alike, the first.
        ChoiceCase{"secondary", {kTill, kGuest}, 1, true},
        ChoiceCase{"secondary", {kTill, kGuest, kWide}, 2, true},
        ChoiceCase{"Secondary", {kTill, kWide, kGuest}, 1, true},
        ChoiceCase{"secondary", {kTill, kGuest, kSameSize}, 1, true},
        // Unknown: the primary stands in.
        ChoiceCase{"HDMI-3", {kTill, kGuest}, 0, false},
        ChoiceCase{"hdmi-1", {kTill, kGuest}, 0, false}, ChoiceCase{"3", {kTill, kGuest}, 0, false},
        ChoiceCase{"0", {kTill, kGuest}, 0, false}, ChoiceCase{"-1", {kTill, kGuest}, 0, false},
        // One display only.
        ChoiceCase{"secondary", {kTill}, 0, true}, ChoiceCase{"1", {kTill}, 0, true},
        ChoiceCase{"DP-1", {kTill}, 0, true}, ChoiceCase{"2", {kTill}, 0, false},
        ChoiceCase{"HDMI-1", {kTill}, 0, false}));

namespace {

// The window the placement moves, on a platform whose displays the test plugs in and out.
class GuestDisplayMoveTest : public RegistryTest
{
protected:
    using Plugged = OffscreenDisplays::Display;

    void SetUp() override
    {
        RegistryTest::SetUp();
        if (!displays.isAvailable())
            GTEST_SKIP() << "plugs displays in through the offscreen platform";
        // What the guest sees: a teal page filling the window, left of a red strip.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Rectangle { anchors.fill: parent; color: 'teal'\n"
                          "  Rectangle { width: 40; height: parent.height; color: 'red' } }",
                          QUrl(QStringLiteral("file:///guest.qml")));
        content = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(content) << component.errorString().toStdString();
        content->setParentItem(window.contentItem());
    }
    void TearDown() override
    {
        delete content;
        RegistryTest::TearDown();
    }
    // The window as drawn now: the page over the display's whole size.
    ::testing::AssertionResult drawsThePageOver(const QSize &size, const QString &name)
    {
        window.update();
        const QImage image = window.grabWindow();
        image.save(QDir(screenshotsDir()).filePath(name + QStringLiteral(".png")));
        if (image.size() != size)
            return ::testing::AssertionFailure()
                   << "drawn " << image.width() << "x" << image.height();
        const QColor left = image.pixelColor(10, size.height() / 2);
        const QColor right = image.pixelColor(size.width() - 10, size.height() / 2);
        if (left != QColor(Qt::red) || right != QColor(QStringLiteral("teal")))
            return ::testing::AssertionFailure() << "left " << left.name().toStdString()
                                                 << ", right " << right.name().toStdString();
        return ::testing::AssertionSuccess();
    }

    static QScreen *primary() { return QGuiApplication::primaryScreen(); }
    // Full screen on `screen`, with its size, and the only window shown.
    bool isFullScreenOn(const QScreen *screen) const
    {
        int shown = 0;
        for (const QWindow *w : QGuiApplication::topLevelWindows())
            shown += w->isVisible() ? 1 : 0;
        return window.screen() == screen && window.visibility() == QWindow::FullScreen &&
               window.geometry() == screen->geometry() && shown == 1;
    }
    // The log line of a placement, character for character.
    static QString placed(const QString &name, const QRect &geometry, const char *reason)
    {
        return QStringLiteral("Монитор гостя: name[%1] geometry[%2,%3 %4x%5] reason[%6]")
            .arg(name)
            .arg(geometry.x())
            .arg(geometry.y())
            .arg(geometry.width())
            .arg(geometry.height())
            .arg(QLatin1String(reason));
    }
    static QString placed(const Plugged &display, const char *reason)
    {
        return placed(display.name, display.geometry, reason);
    }

    // The guest's monitor right of the primary, and a second one further on.
    const Plugged guest{QStringLiteral("GUEST"), QRect(800, 0, 1280, 1024)};
    const Plugged other{QStringLiteral("OTHER"), QRect(2080, 0, 1024, 768)};
    OffscreenDisplays displays;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *content = nullptr;
};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

TEST_F(GuestDisplayMoveTest, WaitsElsewhereWhileItsDisplayIsGoneAndReturnsToIt)
{
    displays.plug({guest, other});
    // The display scale is computed anew on every width the window announces.
    QSignalSpy widths(&window, &QWindow::widthChanged);
    const auto announced = [&widths](int width) {
        return !widths.isEmpty() && widths.constLast().constFirst().toInt() == width;
    };
    GuestDisplayPlacement placement(QStringLiteral("GUEST"), &window, std::chrono::milliseconds(0));
    placement.start();
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(screenNamed(guest.name)); }));
    EXPECT_EQ(placement.display(), screenNamed(guest.name));
    EXPECT_TRUE(logged(placed(guest, "start")));
    EXPECT_TRUE(waitFor([&] { return announced(guest.geometry.width()); }));

    displays.plug({other});
    // The window waits on the display the setting would pick without its own: the primary.
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(primary()); }));
    EXPECT_TRUE(logged(placed(primary()->name(), primary()->geometry(), "removed")));
    EXPECT_TRUE(waitFor([&] { return announced(primary()->geometry().width()); }));
    // Still the same window, showing what it showed over the whole display.
    EXPECT_EQ(content->parentItem(), window.contentItem());
    EXPECT_TRUE(waitFor([&] { return content->width() == primary()->geometry().width(); }));
    EXPECT_TRUE(drawsThePageOver(primary()->size(), QStringLiteral("guest_display_removed")));

    displays.plug({guest, other});
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(screenNamed(guest.name)); }));
    EXPECT_TRUE(logged(placed(guest, "returned")));
    EXPECT_TRUE(waitFor([&] { return announced(guest.geometry.width()); }));
    EXPECT_TRUE(waitFor([&] { return content->width() == guest.geometry.width(); }));
    EXPECT_TRUE(drawsThePageOver(guest.geometry.size(), QStringLiteral("guest_display_returned")));
}

TEST_F(GuestDisplayMoveTest, SecondaryTakesTheGuestsMonitorPluggedInAfterTheStart)
{
    GuestDisplayPlacement placement(QStringLiteral("secondary"), &window,
                                    std::chrono::milliseconds(0));
    placement.start();
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(primary()); }));
    EXPECT_FALSE(logged(QStringLiteral("не найден")));

    displays.plug({guest});
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(screenNamed(guest.name)); }));
    EXPECT_TRUE(logged(placed(guest, "returned")));
}

TEST_F(GuestDisplayMoveTest, UnknownSettingStaysOnThePrimaryAndNamesTheDisplaysOnce)
{
    displays.plug({guest});
    GuestDisplayPlacement placement(QStringLiteral("HDMI-9"), &window,
                                    std::chrono::milliseconds(0));
    placement.start();
    ASSERT_TRUE(waitFor([&] { return isFullScreenOn(primary()); }));
    const QStringList warnings = loggedMessages().filter(QStringLiteral("HDMI-9"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(GuestDisplayPlacement::describe(guest.name, guest.geometry)));

    // A display that does not match is no reason to move.
    displays.plug({guest, other});
    QTest::qWait(50);
    EXPECT_TRUE(isFullScreenOn(primary()));
    EXPECT_FALSE(logged(QStringLiteral("reason[returned]")));
}
