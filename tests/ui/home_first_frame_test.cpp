#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "app/di.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "support/design_test.h"
#include "support/link_services.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_storage.h"
#include "views/home/home_screen_controller.h"
#include "views/widgets/view_alert_presenter.h"

namespace {

// The home screen starts the terminal link after the window's first frame. Unpaired, the start
// asks for the connect dialog, which is what the test watches for.
class HomeFirstFrameTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
        // No log store is named: shipping is off.
        registry->registerLazySingleton<ServiceLogSender>(
            [] { return makeServiceLogSender(ServiceLogSender::Settings{}); });
        presenter = std::make_shared<ViewAlertPresenter>(
            service<NavigatorKey>(), service<Translate>(), service<ToolsEventBus>());
        registry->registerSingleton<ViewAlertPresenter>(presenter);
        registry->registerSingleton<AlertPresenter>(presenter);
        // What the home screen's start-up is made with.
        registerTerminalStore(*registry);
        service<NavigatorKey>().attachRoot();
        presenter->setHostReady(true);
    }

    std::shared_ptr<ViewAlertPresenter> presenter;
};

} // namespace

TEST_F(HomeFirstFrameTest, StartsTheLinkWhenTheFirstFrameWasPresentedBeforeItWaited)
{
    QQuickWindow window;
    window.resize(320, 200);
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
    window.show();
    ASSERT_TRUE(waitFor([&frames] { return frames > 0; }));
    // Let the window settle: its pending updates are drawn and no further frame is due.
    int settled = -1;
    ASSERT_TRUE(waitFor([&frames, &settled] {
        const bool same = frames == settled;
        settled = frames;
        QTest::qWait(20);
        return same;
    }));

    // Nothing in the window changes from here on: a renderer that draws only what changed
    // presents no further frame unless asked.
    HomeScreenController home;
    QSignalSpy dialogs(presenter.get(), &ViewAlertPresenter::dialogRequested);
    home.checkConfigAfterFirstFrame(&window);

    ASSERT_TRUE(waitFor([&dialogs] { return !dialogs.isEmpty(); }));
    EXPECT_EQ(dialogs.constFirst().constFirst().toString(), QStringLiteral("DialogConnect"));
    EXPECT_FALSE(dialogs.constFirst().at(1).toBool());
}

// Operators read the display the screen was laid out for from this line: the window's own
// size, once it is full-screen, and again whenever the size or the scale changes.
TEST_F(HomeFirstFrameTest, ScreenParamsFollowTheFullScreenWindow)
{
    const auto paramsLines = [this] { return loggedMessages().filter("ScreenParams"); };
    const auto expected = [](bool wide, QSize size) {
        return QStringLiteral("ScreenParams isWideScreen[%1] width[%2] height[%3]")
            .arg(wide ? "true" : "false")
            .arg(size.width())
            .arg(size.height());
    };
    QQuickWindow window;
    window.resize(320, 200);
    HomeScreenController home;
    home.watchWindow(&window);
    window.show();
    QTest::qWait(20);
    EXPECT_TRUE(paramsLines().isEmpty()) << "not full-screen yet";

    window.showFullScreen();
    ASSERT_TRUE(waitFor([&] { return paramsLines().size() == 1; }));
    ASSERT_NE(window.size(), QSize(320, 200));
    const bool wide = service<ServiceDisplayScale>().isWideScreen();
    EXPECT_TRUE(paramsLines().constLast().endsWith(expected(wide, window.size())))
        << qPrintable(paramsLines().constLast());

    // The scale worked out for a display of the other shape.
    service<ServiceDisplayScale>().init(
        DisplayMetrics{wide ? QSize(800, 800) : QSize(1920, 1080), 1});
    ASSERT_NE(service<ServiceDisplayScale>().isWideScreen(), wide);
    ASSERT_TRUE(waitFor([&] { return paramsLines().size() == 2; }));
    EXPECT_TRUE(paramsLines().constLast().endsWith(expected(!wide, window.size())))
        << qPrintable(paramsLines().constLast());
    QTest::qWait(20);
    EXPECT_EQ(paramsLines().size(), 2) << "one line for one change";
}
