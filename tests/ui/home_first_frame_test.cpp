#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "support/design_test.h"
#include "support/tools/navigator_key.h"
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
        registry->registerLazySingleton<ServiceAppContext>(
            [] { return std::make_shared<ServiceAppContext>(); });
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(); });
        // No log store is named: shipping is off.
        registry->registerLazySingleton<ServiceLogSender>(
            [] { return std::make_shared<ServiceLogSender>(ServiceLogSender::Settings{}); });
        registry->registerSingleton<ViewAlertPresenter>(presenter);
        service<NavigatorKey>().attachRoot();
        presenter->setHostReady(true);
    }

    std::shared_ptr<ViewAlertPresenter> presenter = std::make_shared<ViewAlertPresenter>();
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
