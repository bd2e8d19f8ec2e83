/*
 * Tests the overlay that lays a design frame over the application, the controller that shifts it,
 * and the debug section that sets its link. SetUp points the ToolsFigma service at a fake API,
 * which supplies the frames. Most tests then show a QML scene, change the service or the
 * controller, and judge the result by item properties and, where drawing matters, by pixels of a
 * grabbed window. The offset test drives a controller of its own without a scene.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "qml_view_test.h"
#include "support/fake_figma_api.h"
#include "support/fixtures.h"
#include "support/libs/figma/event_figma_update.h"
#include "support/libs/figma/tools_figma.h"
#include "support/run_to_end.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "views/figma/figma_mock_image.h"
#include "views/figma/widget_tools_figma_controller.h"

using namespace std::chrono_literals;

namespace {

const QColor kApplication(0x00, 0xff, 0x00);
const QColor kFrame(0x20, 0x60, 0xc0); // the fake API's frame

// The overlay around a green application 800 x 600, and the debug section, in a shown window.
class WidgetToolsFigmaTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        // The fake API is a fixture member, so it is already constructed and its url is known
        // here.
        service<ToolsFigma>().init(FakeFigmaApi::kToken, QUrl(api.url()));
    }
    void TearDown() override
    {
        // The view goes first, while the window that draws it still exists.
        view.reset();
        window.reset();
        QmlViewTest::TearDown();
    }

    void show(const char *source, QSize size = QSize(800, 600))
    {
        createView(source);
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        root()->setParentItem(window->contentItem());
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    }
    // The scene has the default window size, and its rectangle has the colour of kApplication,
    // which the pixel checks rely on.
    void showOverlay()
    {
        show(R"(
import QtQuick
import GuestScreen

WidgetToolsFigma {
    width: 800
    height: 600

    Rectangle {
        objectName: "application"
        anchors.fill: parent
        color: "#00ff00"
    }
}
)");
    }
    QQuickItem *root() const { return qobject_cast<QQuickItem *>(view.get()); }
    // Null when no such object exists, so a test can tell a missing item from one that is merely
    // hidden.
    QQuickItem *child(const char *name) const
    {
        return view->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    WidgetToolsFigmaController *controller() const
    {
        return view->findChild<WidgetToolsFigmaController *>();
    }
    static void switchOverlay(bool on)
    {
        // The flag is set before the event is posted, so that receivers reading it see the new
        // state.
        service<ToolsFigma>().setFigmaEnabled(on);
        service<ToolsEventBus>().post(EventFigmaUpdate());
    }
    QImage grab()
    {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
        EXPECT_TRUE(waitFor([&] {
            // A still scene draws no new frames by itself, so each poll asks for one. Two swaps
            // are awaited because the first may belong to a frame prepared before the latest
            // change.
            window->update();
            return frames >= 2;
        }));
        // The lambda refers to the local frame counter, so the connection must not outlive this
        // function.
        QObject::disconnect(counting);
        return window->grabWindow();
    }
    static bool near(QColor a, QColor b)
    {
        // The channel differences are summed: 7 off in each channel makes 21 and passes, 8 in each
        // makes 24 and fails.
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <
               24;
    }
    static QColor blend(QColor over, QColor under, qreal alpha)
    {
        // Ordinary alpha mixing per channel. kFrame over kApplication at 0.5 gives about (16, 176,
        // 96), far from both sources by the measure of near().
        return QColor::fromRgbF(over.redF() * alpha + under.redF() * (1 - alpha),
                                over.greenF() * alpha + under.greenF() * (1 - alpha),
                                over.blueF() * alpha + under.blueF() * (1 - alpha));
    }

    FakeFigmaApi api;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(WidgetToolsFigmaTest, OffItIsTheApplicationAloneWithNothingOfTheOverlay)
{
    // A link is set first, so the missing overlay is due to its being off and not to having
    // nothing to show.
    runToEnd(service<ToolsFigma>().setFigmaUrl(FakeFigmaApi::link(QStringLiteral("FILE"))));
    showOverlay();

    QQuickItem *application = child("application");
    ASSERT_TRUE(application);
    EXPECT_EQ(application->mapRectToScene(application->boundingRect()), QRectF(0, 0, 800, 600));
    EXPECT_FALSE(view->findChild<FigmaMockImage *>());
    EXPECT_FALSE(child("figmaPanel"));
    EXPECT_TRUE(controller()->image().isNull());
    const QImage picture = grab();
    EXPECT_TRUE(near(picture.pixelColor(400, 100), kApplication));
    // The bottom left corner is probed because the panel, when present, lies along the bottom.
    EXPECT_TRUE(near(picture.pixelColor(5, 595), kApplication));
}

TEST_F(WidgetToolsFigmaTest, OnWithoutALinkShowsNullAndTransparentControlsOverTheApplication)
{
    showOverlay();
    switchOverlay(true);

    // The application keeps the window's size, so the frame of the whole screen compares
    // point for point; the panel lies over its bottom.
    QQuickItem *application = child("application");
    EXPECT_EQ(application->mapRectToScene(application->boundingRect()), QRectF(0, 0, 800, 600));
    QQuickItem *panel = child("figmaPanel");
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->mapRectToScene(panel->boundingRect()).bottom(), 600);
    EXPECT_EQ(child("figmaError")->property("text").toString(), QStringLiteral("null"));
    EXPECT_TRUE(child("figmaError")->isVisible());
    // The controls exist but are fully transparent; they are not removed from the scene.
    EXPECT_EQ(child("figmaControls")->opacity(), 0.0);
    EXPECT_FALSE(child("figmaMock")->isVisible());

    // Off again: everything of the overlay is gone and the application fills the window.
    switchOverlay(false);
    // Removal may need a turn of the event loop, hence the wait, whereas the panel is expected at
    // once after switching on.
    EXPECT_TRUE(waitFor([&] { return !child("figmaPanel"); }));
    EXPECT_EQ(application->width(), 800);
    EXPECT_EQ(application->height(), 600);
    switchOverlay(true);
    ASSERT_TRUE(child("figmaPanel"));
    EXPECT_EQ(application->mapRectToScene(application->boundingRect()), QRectF(0, 0, 800, 600));
}

TEST_F(WidgetToolsFigmaTest, OnTheFrameIsDrawnShiftedAndAtTheSetOpacity)
{
    showOverlay();
    switchOverlay(true);
    // The overlay is already on when the link arrives, so this also covers a frame that comes in
    // later.
    runToEnd(service<ToolsFigma>().setFigmaUrl(FakeFigmaApi::link(QStringLiteral("FILE"))));
    WidgetToolsFigmaController *figma = controller();
    figma->setTopOffset(50);
    figma->setAlpha(0.5);

    auto *mock = view->findChild<FigmaMockImage *>();
    ASSERT_TRUE(mock && mock->isVisible());
    EXPECT_EQ(child("figmaControls")->opacity(), 1.0);
    EXPECT_FALSE(child("figmaError")->isVisible());
    EXPECT_EQ(child("figmaAlphaValue")->property("text").toString(), QStringLiteral("0.50"));
    const QRectF drawn = mock->mapRectToScene(mock->boundingRect());
    // The window's width, 50 down, in the frame's proportions (192 x 108).
    EXPECT_EQ(drawn, QRectF(0, 50, 800, 800 * 108 / 192.0));

    const QImage picture = grab();
    // QImage::save does not create missing directories.
    QDir().mkpath(screenshotsDir());
    picture.save(screenshotsDir() + QStringLiteral("/figma_overlay.png"));
    const QColor mixed = blend(kFrame, kApplication, 0.5);
    EXPECT_TRUE(near(picture.pixelColor(400, 150), mixed))
        << picture.pixelColor(400, 150).name().toStdString();
    // Above the shifted frame the application shows unchanged; the frame covers the
    // application edge to edge.
    EXPECT_TRUE(near(picture.pixelColor(400, 40), kApplication));
    // Five pixels from either side, so a frame narrower than the window would show plain green
    // here.
    EXPECT_TRUE(near(picture.pixelColor(5, 150), mixed));
    EXPECT_TRUE(near(picture.pixelColor(795, 150), mixed));

    // Hidden panel: the frame shows down to its bottom (50 + 450), the application below it,
    // and a button brings the panel back.
    figma->hidePanel();
    EXPECT_FALSE(child("figmaPanel")->isVisible());
    EXPECT_EQ(child("application")->height(), 600);
    EXPECT_TRUE(child("figmaShowPanel")->isVisible());
    const QImage hidden = grab();
    // The frame ends at 500, so 490 lies inside it and 520 below it. These points are read only
    // now that the panel no longer covers the bottom.
    EXPECT_TRUE(near(hidden.pixelColor(400, 490), mixed));
    EXPECT_TRUE(near(hidden.pixelColor(400, 520), kApplication));
}

TEST_F(WidgetToolsFigmaTest, OffsetStaysInBoundsATapMovesATenthAndHoldingMovesInSteps)
{
    WidgetToolsFigmaController figma;
    const struct
    {
        qreal set;
        // The offset is clamped to -2000 to 4000 with both limits included: 5000 becomes 4000,
        // while 123.5 passes unchanged.
        qreal kept;
    } bounds[] = {{5000, 4000}, {-2500, -2000}, {4000, 4000}, {-2000, -2000}, {123.5, 123.5}};
    for (const auto &b : bounds) {
        figma.setTopOffset(b.set);
        EXPECT_EQ(figma.topOffset(), b.kept) << b.set;
    }

    figma.setTopOffset(0);
    // Released before the delay has run out, a press counts as a tap and moves by 0.1, upwards for
    // true and downwards for false.
    figma.startPressTimer(true);
    figma.stopPressTimer();
    EXPECT_DOUBLE_EQ(figma.topOffset(), 0.1);
    figma.startPressTimer(false);
    figma.stopPressTimer();
    figma.startPressTimer(false);
    figma.stopPressTimer();
    // Two taps down from 0.1 pass zero and end at -0.1.
    EXPECT_DOUBLE_EQ(figma.topOffset(), -0.1);

    // Held past the delay: steps of 0.2 and no tap step on release.
    figma.setTopOffset(0);
    // Short timings keep the test quick; reaching 1.0 takes five steps of 0.2.
    figma.setPressTimings(20ms, 1ms);
    figma.startPressTimer(true);
    ASSERT_TRUE(waitFor([&] { return figma.topOffset() >= 1.0; }));
    figma.stopPressTimer();
    const qreal held = figma.topOffset();
    const qreal steps = held / 0.2;
    // The wait may overshoot 1.0, so the test asks for a whole number of steps instead of a fixed
    // offset. An extra tap step on release would turn 1.0 into 1.1, which is 5.5 steps.
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << held;
    // Long enough for many 1 ms steps, so a timer still running after the release would change the
    // offset.
    QTest::qWait(20);
    EXPECT_EQ(figma.topOffset(), held);
}

TEST_F(WidgetToolsFigmaTest, DebugSectionFetchesOnlyAChangedLinkAndSwitchesTheOverlay)
{
    const QString stored = FakeFigmaApi::link(QStringLiteral("FILE"));
    service<ToolsFigma>().setFigmaEnabled(false);
    // Written straight to storage, not through setFigmaUrl, so the section finds a known link
    // although no frame has been fetched.
    service<ToolsStorage>().putString(ToolsFigma::kUrlKey, stored);
    int updates = 0;
    // The lambda writes to updates, which is declared earlier and therefore outlives the
    // subscription.
    EventBusSubscription counting(service<ToolsEventBus>().subscribe<EventFigmaUpdate>(
        [&](const EventFigmaUpdate &) { ++updates; }));
    show(R"(
import QtQuick
import GuestScreen

Rectangle {
    width: 600
    height: 300
    color: "#212121"

    WidgetDebugFigma {
        width: 580
    }
}
)",
         QSize(600, 300));

    QQuickItem *field = child("figmaUrlField");
    QQuickItem *toggle = child("figmaSwitch");
    ASSERT_TRUE(field && toggle);
    EXPECT_EQ(field->property("text").toString(), stored);
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Накладывать макет"));
    bool labelled = false;
    // The label is searched by its text. Items without a text property yield an empty string and
    // simply do not match.
    for (QQuickItem *item : view->findChildren<QQuickItem *>())
        labelled |= item->property("text").toString() ==
                    QStringLiteral("Ссылка на макет Figma (весь экран с рамкой)");
    EXPECT_TRUE(labelled);
    // The prefilled link is not fetched again.
    QTest::qWait(20);
    EXPECT_TRUE(api.calls.isEmpty());

    field->setProperty("text", FakeFigmaApi::link(QStringLiteral("OTHER")));
    // Nothing was fetched for the stored link, so the bytes are empty until the frame of the new
    // one arrives.
    ASSERT_TRUE(waitFor([&] { return !service<ToolsFigma>().imageBytes().isEmpty(); }));
    EXPECT_EQ(service<ToolsFigma>().imageBytes(), api.otherPng);
    EXPECT_EQ(service<ToolsFigma>().getFigmaUrl(), FakeFigmaApi::link(QStringLiteral("OTHER")));
    ASSERT_EQ(api.calls.size(), 1);

    // Counted anew just before the click, so updates posted during the fetch do not matter.
    const int before = updates;
    // The point is 20 from the left edge at half height, turned into scene coordinates, which are
    // those of the window that gets the click.
    const QPointF centre = toggle->mapToScene(QPointF(20, toggle->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(service<ToolsFigma>().isFigmaEnabled());
    EXPECT_EQ(updates, before + 1);
}
