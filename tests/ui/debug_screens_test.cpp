/*
 * Tests the debug mode, its floating icon, the debug screens and the navigator that opens them, in
 * a real window with the QML module's own files. The fixture registers the services, loads one
 * root item at a time into `created` and puts it in `window`; tests then click, read properties or
 * count pixels of a grabbed picture. Where no navigator is on screen, a push is observed as a
 * request on `NavigatorKey`; the navigation tests load a real one and follow a page through its
 * transition. QML warnings gather in `warnings`, and the tests that care compare them with an
 * empty list at their end.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/api/payloads_rest_client.h"
#include "app/app.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/design_test.h"
#include "support/fixtures.h"
#include "support/libs/debug/debug_payload.h"
#include "support/libs/logger/logger_extension.h"
#include "support/link_services.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_storage.h"
#include "support/visual_checker.h"
#include "views/debug/debug_data_model.h"
#include "views/debug/logs_list_model.h"
#include "views/debug/screen_logs_controller.h"
#include "views/home/home_screen_controller.h"
#include "views/service/dialog_settings_pin_controller.h"
#include "views/widgets/view_alert_presenter.h"

namespace {

using Json = nlohmann::ordered_json;

// The tests find this line again by `code[404]`. It carries one header and a body of two fields,
// which are the sizes `{ 1 }` and `{ 2 }` expected of the tree further down.
const QString kNotFound =
    QStringLiteral("<= [GET https://api.test/v1/tasks/7] code[404] headers[{content-type: "
                   "application/json}] data[{\"detail\":\"not found\",\"password\":\"hunter2\"}]");

class DebugScreensTest : public DesignTest
{
protected:
    void SetUp() override
    {
        // The registry filled below comes from the base class, so this has to run first.
        DesignTest::SetUp();
        // Lazy entries run their maker at first use, so a test may still replace a service it has
        // not touched yet.
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
        registry->registerLazySingleton<ServiceLogSender>(
            [] { return makeServiceLogSender(ServiceLogSender::Settings{}); });
        // One object under two types: code that asks for `AlertPresenter` must reach the same
        // presenter whose signals a test listens to. It is built right here, so the three services
        // it takes have to be available already.
        auto presenter = std::make_shared<ViewAlertPresenter>(
            service<NavigatorKey>(), service<Translate>(), service<ToolsEventBus>());
        registry->registerSingleton<ViewAlertPresenter>(presenter);
        registry->registerSingleton<AlertPresenter>(presenter);
        // What the home screen's start-up and the debug screen's pairing reset are made with.
        registerTerminalStore(*registry);
        registry->registerLazySingleton<PayloadsRestClient>(
            [] { return std::make_shared<PayloadsRestClient>(backendAccess(), QString()); });
        registry->registerLazySingleton<ServicePairing>([] { return makeServicePairing(); });
        copyPackagedIcons();
        // Lets `import GuestScreen` in the inline QML below find the module in the resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setOutputWarningsToStandardError(false);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings.append(error.toString());
        });
    }

    static ServiceOrvelDebug &debug() { return service<ServiceOrvelDebug>(); }

    // The QML file of the module, shown filling a window.
    QQuickItem *show(const QString &file, const QVariantMap &properties, QSize size)
    {
        QQmlComponent component(&engine);
        component.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/") + file));
        // `created` owns the root item. The new screen is made before the old one is deleted, so
        // item pointers from an earlier `show` are dead after this line.
        created.reset(component.createWithInitialProperties(properties));
        EXPECT_TRUE(created) << component.errorString().toStdString();
        auto *root = qobject_cast<QQuickItem *>(created.get());
        // A function that returns a value cannot use the fatal assertions, so failure is reported
        // above and returned as null; callers assert on the result.
        if (!root)
            return nullptr;
        window.resize(size);
        // Sets the visual parent alone; the window draws the item but does not own it.
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
        EXPECT_TRUE(waitFor([&] { return window.isExposed(); }));
        return root;
    }

    // The window's picture once a few frames have been drawn.
    QImage grab()
    {
        int frames = 0;
        // The connection is kept because the counter is a local taken by reference: it has to be
        // cut before the function returns, or a later frame would write to a variable that is
        // gone.
        const QMetaObject::Connection counting =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        EXPECT_TRUE(waitFor([&] {
            // Asks for another frame on each round, as an idle window would not swap any and the
            // wait would run out.
            window.update();
            return frames >= 3;
        }));
        QObject::disconnect(counting);
        return window.grabWindow();
    }

    // How many pixels of the item's box on the picture are (nearly) white: what a white icon
    // or a white field leaves.
    static int whitePixels(const QImage &picture, const QQuickItem *on)
    {
        // The item's own box: a text editor's bounding rectangle is that of its text.
        const QRect box =
            on->mapRectToScene(QRectF(0, 0, on->width(), on->height())).toRect() & picture.rect();
        int count = 0;
        // The box was cut to the picture above, so the loops stay inside it; an item wholly
        // outside gives an empty box and a count of 0.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                // Judged by brightness, not by hue: a grey of 200 does not count, while pure
                // yellow, with a grey value of 215, does. The count therefore means something on a
                // darker background only.
                if (qGray(picture.pixel(x, y)) > 200)
                    ++count;
            }
        }
        return count;
    }

    // Shows a root navigator over a green first page; with transitions of a minute a test
    // looks at them half-way.
    QQuickItem *showNavigator(int transitionMs)
    {
        QQmlComponent component(&engine);
        // The address is not read from disk; it gives the inline source a base and a name for
        // error messages.
        component.setData(R"(
import QtQuick
import GuestScreen

AppNavigator {
    initialItem: Rectangle { objectName: "firstPage"; color: "#00ff00" }
}
)",
                          QUrl(QStringLiteral("file:///navigator.qml")));
        // Passed as an initial property so that it is in force before the first transition can
        // start.
        created.reset(component.createWithInitialProperties(
            {{QStringLiteral("transitionDuration"), transitionMs}}));
        EXPECT_TRUE(created) << component.errorString().toStdString();
        auto *root = qobject_cast<QQuickItem *>(created.get());
        if (!root)
            return nullptr;
        window.resize(800, 600);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(800, 600));
        window.show();
        EXPECT_TRUE(waitFor([&] { return window.isExposed(); }));
        return root;
    }

    // Null when no screen is loaded or the name is unknown. The search follows QObject children
    // below the root, so the root itself is not found.
    QQuickItem *item(const char *name)
    {
        return created ? created->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }
    // Also inside a list's rows, which are not the view's children, only its items'.
    QQuickItem *inScene(const char *name)
    {
        // Goes through the visual tree level by level from the window's content item and returns
        // the first match, so of two items with one name the one nearer the top wins. Hidden items
        // are found as well.
        QList<QQuickItem *> pending{window.contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            if (next->objectName() == QLatin1String(name))
                return next;
            pending.append(next->childItems());
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the root item in `created` goes before the window
    // that draws it and the engine that made it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> created;
    QStringList warnings;
};

} // namespace

TEST_F(DebugScreensTest, DebugModeIsOnThroughStartUpAndOffOnceTheHomeScreenStands)
{
    // Puts the switch in storage behind the service's back, to show that a stored value alone does
    // not turn the mode on.
    service<ToolsStorage>().putBool(ServiceOrvelDebug::keyDebugEnabled, true);
    EXPECT_FALSE(debug().isDebugEnabled()) << "a stored switch counts only after start-up";

    App::switchDebugModeOn(service<ServiceOrvelDebug>());
    EXPECT_TRUE(debug().isDebugEnabled());

    // Made after the mode was switched on, so the signal checked below can only come from
    // switching it off.
    QSignalSpy changes(&debug(), &ServiceOrvelDebug::debugEnabledChanged);
    homeScreenStands();
    EXPECT_FALSE(debug().isDebugEnabled());
    // The flag is written back as well, as text, so the storage no longer says what was put there
    // at the start.
    EXPECT_EQ(service<ToolsStorage>().getString(ServiceOrvelDebug::keyDebugEnabled), "false");
    EXPECT_FALSE(changes.isEmpty()) << "the icons follow";

    // Staff switch it on; a home screen made anew (a new design) leaves it so.
    debug().setDebugEnabled(true);
    // Unlike the first home screen above, a further controller must not touch the switch.
    HomeScreenController home;
    EXPECT_TRUE(debug().isDebugEnabled());
}

TEST_F(DebugScreensTest, ASupportInstallationKeepsTheDebugIconOnceTheHomeScreenStands)
{
    // The setting is in place before the home screen stands, the moment at which the icon would
    // otherwise be switched off.
    registry->unregister<Config>();
    registry->registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(
            {{QStringLiteral("diagnostics/keep_debug_icon"), QStringLiteral("true")}})));
    App::switchDebugModeOn(service<ServiceOrvelDebug>());

    homeScreenStands();
    EXPECT_TRUE(debug().isDebugEnabled());
    // The stored value stays on too, not just the one in memory.
    EXPECT_EQ(service<ToolsStorage>().getString(ServiceOrvelDebug::keyDebugEnabled), "true");
}

TEST_F(DebugScreensTest, IconTapShowsTheViewsDataAndADragPutsItAway)
{
    App::switchDebugModeOn(service<ServiceOrvelDebug>());
    // There is no navigator in this scene; the root is attached by hand and the spy records what
    // would be opened.
    service<NavigatorKey>().attachRoot();
    QSignalSpy pushes(&service<NavigatorKey>(), &NavigatorKey::pushRequested);
    QQmlComponent component(&engine);
    // `asked` counts the calls of the provider, and `payload` is what it returns: undefined at
    // first, a real payload later.
    component.setData(R"(
import QtQuick
import GuestScreen

Item {
    property int asked: 0
    property var payload: undefined

    DebugOverlay {
        anchors.fill: parent
        payloadProvider: () => { parent.asked++; return parent.payload }
    }
}
)",
                      QUrl(QStringLiteral("file:///overlay.qml")));
    created.reset(component.create());
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(created.get());
    window.resize(400, 300);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(400, 300));
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
    QQuickItem *icon = item("debugIcon");
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->isVisible());
    // The icon's middle in scene coordinates, which are also the window's coordinates that the
    // mouse events take.
    const QPoint centre =
        icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint();

    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitFor([&] { return created->property("asked").toInt() == 1; }));
    // A push that must not come cannot be waited for, so it is given a short time to turn up.
    QTest::qWait(20);
    EXPECT_TRUE(pushes.isEmpty()) << "a provider with nothing opens nothing";

    // The provider is asked anew at each tap, so changing the property is enough for the second
    // click.
    created->setProperty("payload", debug().titledPayload(QStringLiteral("WidgetIdle")));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitFor([&] { return !pushes.isEmpty(); }));
    // In a recorded request, argument 1 is the screen's name and argument 3 its properties.
    EXPECT_EQ(pushes[0][1].toString(), QStringLiteral("ScreenDebugData"));
    EXPECT_EQ(pushes[0][3].toMap().value("payload").value<DebugPayload>().title(), "WidgetIdle");

    // Ten steps of 8 by 4 pixels, up and to the left, end 80 by 40 away, where the button is
    // released. The movement comes in small steps, as a drag has to be recognised on the way and
    // must not look like a click.
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&window, centre - QPoint(step * 8, step * 4));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre - QPoint(80, 40));
    // Debug mode has not been switched off at this point, so it is the drag that hides the icon.
    EXPECT_FALSE(icon->isVisible());

    debug().setDebugEnabled(false);
    EXPECT_EQ(warnings, QStringList());
}

// A guest can long-press the icon as well as staff: the debug screen (and the pairing reset and
// the logs behind it) opens only behind the settings PIN, and not at all where none is set.
TEST_F(DebugScreensTest, IconLongPressOpensTheDebugScreenOnlyBehindThePin)
{
    App::switchDebugModeOn(service<ServiceOrvelDebug>());
    service<NavigatorKey>().attachRoot();
    auto *presenter = &service<ViewAlertPresenter>();
    // No QML host shows dialogs here. The presenter is told that one is ready, and the test
    // answers the PIN request itself.
    presenter->setHostReady(true);
    QSignalSpy pushes(&service<NavigatorKey>(), &NavigatorKey::pushRequested);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import GuestScreen

Item {
    property int asked: 0

    DebugOverlay {
        anchors.fill: parent
        payloadProvider: () => { parent.asked++; return undefined }
    }
}
)",
                      QUrl(QStringLiteral("file:///overlay.qml")));
    created.reset(component.create());
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(created.get());
    window.resize(400, 300);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(400, 300));
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
    // Looked up as a plain QObject because a pointer handler is not an item, so `item` would not
    // find it.
    QObject *tap = created->findChild<QObject *>(QStringLiteral("debugIconTap"));
    ASSERT_TRUE(tap);
    // The platform's hold time, shortened so the test does not wait for it.
    ASSERT_TRUE(tap->setProperty("longPressThreshold", 0.05));
    QQuickItem *icon = item("debugIcon");
    ASSERT_TRUE(icon && icon->isVisible());
    const QPoint centre =
        icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint();

    // One try at the PIN: the code configured, the code typed and the message expected. A null
    // `refusal` means the code is accepted and the screen opens.
    struct Attempt
    {
        const char *fallbackPin;
        const char *typed;
        const char *refusal;
    };
    // The first case matters most: with no code configured, an empty entry equals the configured
    // value and must still be refused.
    const Attempt attempts[] = {
        {"", "", "Пинкод не настроен"},
        {"", "0000", "Пинкод не настроен"},
        {"4321", "1111", "Неверный код"},
        {"4321", "4321", nullptr},
    };
    for (const Attempt &attempt : attempts) {
        SCOPED_TRACE(std::string(attempt.fallbackPin) + " / " + attempt.typed);
        // Each attempt runs with its own configuration, so the code has to be read when the dialog
        // checks it and not once at start-up.
        replaceConfig(*registry, {{QStringLiteral("settings/fallback_pin"),
                                   QString::fromLatin1(attempt.fallbackPin)}});
        pushes.clear();
        // Written by the handlers below through references, which is why the connection is cut
        // before the attempt ends.
        QString refusal;
        bool closed = false;
        const QMetaObject::Connection answering =
            QObject::connect(presenter, &ViewAlertPresenter::settingsPinRequested, presenter,
                             [&](DialogSettingsPinController *dialog) {
                                 // Connected before anything is typed, as a correct code may close
                                 // the dialog within `check`.
                                 QObject::connect(dialog, &DialogSettingsPinController::closed,
                                                  presenter, [&closed] { closed = true; });
                                 // Staff type once the dialog has opened.
                                 QTimer::singleShot(0, dialog, [&, dialog] {
                                     dialog->edit(QString::fromLatin1(attempt.typed));
                                     // The result is there as soon as `check` returns, so the
                                     // error text can be read straight after it.
                                     dialog->check();
                                     refusal = dialog->errorText();
                                     // A refused dialog stays open for another try; without
                                     // cancelling it `closed` would never be set and the wait
                                     // below would run out.
                                     if (!refusal.isEmpty())
                                         dialog->cancel();
                                 });
                             });

        // The button is held down until the dialog has come and gone, so the long press fires by
        // time and the release comes after it.
        QTest::mousePress(&window, Qt::LeftButton, {}, centre);
        ASSERT_TRUE(waitFor([&] { return closed; }));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
        QObject::disconnect(answering);

        if (attempt.refusal) {
            EXPECT_EQ(refusal, QString::fromUtf8(attempt.refusal));
            // Leaves time for a push that must not happen after the refusal.
            QTest::qWait(20);
            EXPECT_TRUE(pushes.isEmpty());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !pushes.isEmpty(); }));
        // Exactly one: neither the hold nor the release may ask for the screen a second time.
        ASSERT_EQ(pushes.size(), 1);
        EXPECT_EQ(pushes[0][1].toString(), QStringLiteral("ScreenDebug"));
        // Argument 2 of the request is the transition.
        EXPECT_EQ(pushes[0][2].value<NavigatorKey::Transition>(), NavigatorKey::Slide);
    }
    // Counted over the four attempts together: none of the releases after a long press may be
    // taken for a tap.
    EXPECT_EQ(created->property("asked").toInt(), 0) << "a long press is no tap";
    EXPECT_TRUE(icon->isVisible());

    debug().setDebugEnabled(false);
    EXPECT_EQ(warnings, QStringList());
}

// How a page comes in and goes out, looked at half-way: a sliding page moves in from the right
// at full opacity while the page below gives way to the left; a fading page stays in place and
// fades.
struct NavigationCase
{
    // `slides` says which movement the test looks for and has to agree with `transition`: true for
    // a slide, false for a fade.
    const char *screen;
    NavigatorKey::Transition transition;
    bool slides;
};

class DebugNavigationTest : public DebugScreensTest,
                            public ::testing::WithParamInterface<NavigationCase>
{};

TEST_P(DebugNavigationTest, PagesComeAndGoTheWayTheyWereAskedFor)
{
    const NavigationCase c = GetParam();
    // A minute per transition leaves the page under way while the checks below read its position
    // and opacity.
    QQuickItem *navigator = showNavigator(60000);
    ASSERT_TRUE(navigator);
    QQuickItem *first = item("firstPage");
    ASSERT_TRUE(first);
    NavigatorKey &key = service<NavigatorKey>();
    key.attachRoot();
    QSignalSpy closed(&key, &NavigatorKey::closed);

    // The logs screen is given its filter names; the debug screen is opened without properties.
    const QVariantMap properties = QString::fromLatin1(c.screen) == QLatin1String("ScreenLogs")
                                       ? QVariantMap{{"filterNames", QStringList{"Request"}}}
                                       : QVariantMap{};
    key.requestPush(QString::fromLatin1(c.screen), c.transition, properties);
    // The depth rises when the page is put on the stack, not when its transition ends, so the page
    // can be caught moving.
    ASSERT_TRUE(waitFor([&] { return key.depth() == 2; })) << "the screen opens";
    auto *page = navigator->property("currentItem").value<QQuickItem *>();
    ASSERT_TRUE(page);
    // Compared by prefix because the engine may add a suffix of its own to the class name of a QML
    // type.
    EXPECT_TRUE(QString::fromLatin1(page->metaObject()->className()).startsWith(c.screen));
    if (c.slides) {
        // In a navigator 800 wide the page starts at the right edge; being below 799 shows it has
        // begun to move, and being above 0 shows it has not arrived.
        ASSERT_TRUE(waitFor([&] { return page->x() < navigator->width() - 1; }));
        EXPECT_GT(page->x(), 0);
        EXPECT_EQ(page->opacity(), 1.0);
        EXPECT_LT(first->x(), 0) << "the page below gives way";
        EXPECT_EQ(first->opacity(), 1.0);
    } else {
        // Any opacity above 0 shows that the fade has begun; below 1 it has not ended. Both pages
        // must stay at 0 across, which tells a fade from a slide.
        ASSERT_TRUE(waitFor([&] { return page->opacity() > 0; }));
        EXPECT_LT(page->opacity(), 1.0);
        EXPECT_EQ(page->x(), 0);
        EXPECT_EQ(first->x(), 0);
    }

    key.requestPop({});
    // The depth falls at once, while the page is still leaving, so `page` can be read for the
    // checks that follow.
    ASSERT_TRUE(waitFor([&] { return key.depth() == 1; }));
    if (c.slides) {
        ASSERT_TRUE(waitFor([&] { return page->x() > 1; })) << "it leaves to the right";
        EXPECT_EQ(page->opacity(), 1.0);
    } else {
        ASSERT_TRUE(waitFor([&] { return page->opacity() < 1; }));
        EXPECT_EQ(page->x(), 0);
    }
    // `closed` marks the end of the transition, not the request to pop; with a minute to go it
    // must not have been sent.
    EXPECT_TRUE(closed.isEmpty()) << "the route ends when the page has gone";
    EXPECT_EQ(warnings, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Transitions, DebugNavigationTest,
                         ::testing::Values(NavigationCase{"ScreenDebug", NavigatorKey::Slide, true},
                                           NavigationCase{"ScreenLogs", NavigatorKey::Fade,
                                                          false}));

TEST_F(DebugScreensTest, APoppedScreensRouteEndsOnceItHasGone)
{
    // Transitions of a millisecond, as here the end of the route is awaited and not its course.
    ASSERT_TRUE(showNavigator(1));
    NavigatorKey &key = service<NavigatorKey>();
    key.attachRoot();
    QSignalSpy closed(&key, &NavigatorKey::closed);

    // The number returned identifies the request; `closed` carries the same one, which ties the
    // end of a route to the push that began it.
    const int request = key.requestPush(QStringLiteral("ScreenDebug"), NavigatorKey::Slide);
    ASSERT_TRUE(waitFor([&] { return key.depth() == 2; }));
    EXPECT_TRUE(closed.isEmpty());
    key.requestPop({});

    ASSERT_TRUE(waitFor([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(closed[0][0].toInt(), request);
    EXPECT_EQ(key.depth(), 1);
}

TEST_F(DebugScreensTest, AnUnknownScreenOpensNothingAndItsRouteEndsAtOnce)
{
    ASSERT_TRUE(showNavigator(1));
    NavigatorKey &key = service<NavigatorKey>();
    key.attachRoot();
    QSignalSpy closed(&key, &NavigatorKey::closed);

    const int request = key.requestPush(QStringLiteral("ScreenNowhere"), NavigatorKey::Fade);

    // Checked without a wait: `closed` has to be sent before `requestPush` returns, so a caller
    // cannot be left waiting for a screen that never opens.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toInt(), request);
    EXPECT_EQ(key.depth(), 1);
}

TEST_F(DebugScreensTest, LongLinesAreCutInTheListAndWholeOnDemand)
{
    // Far longer than the list shows, and within the logger's line cap.
    const QString huge(15000, QLatin1Char('y'));
    // Logged before `load`, which is what brings the lines into the model.
    logI(huge);
    ScreenLogsController logs;
    logs.setFilterNames({"Request", "ToolsStorage", ""});
    logs.load();
    logs.tapFilter("Request");
    LogsListModel &rows = *logs.items();
    int row = -1;
    // The raw line has more in front of the message, so it is matched by its end. If several
    // match, the last one is kept.
    for (int i = 0; i < rows.rowCount(); ++i) {
        if (logs.rawText(i).endsWith(huge))
            row = i;
    }
    ASSERT_GE(row, 0);
    // Asks the model each time it is called, so the same expression gives the text before and
    // after `toggle`.
    const auto body = [&] { return rows.data(rows.index(row), LogsListModel::BodyTextRole); };
    // One character more than the limit is accepted. The line is 15000 long, so the list cannot be
    // showing it whole.
    EXPECT_LE(body().toString().size(), LogsListModel::kShortLength + 1);
    logs.toggle(row);
    EXPECT_LE(body().toString().size(), LogsListModel::kExpandedLength + 1);
    EXPECT_TRUE(logs.exportText().contains(huge)) << "the whole line is saved";
}

// What the viewer exports holds earlier guests' orders: it goes only where staff chose in the
// platform's save dialog, never to a path typed into a field, and only to a local file.
TEST_F(DebugScreensTest, TheLogsAreSavedOnlyWhereStaffChoseInTheSaveDialog)
{
    // Logged before the screen is shown, so that the line is among those it loads and can be
    // looked for in the saved file.
    logI(QStringLiteral("Строка для выгрузки"));
    ASSERT_TRUE(
        show("debug/ScreenLogs.qml", {{"filterNames", QStringList{"Request"}}}, QSize(1280, 800)));
    auto *logs = created->findChild<ScreenLogsController *>();
    QObject *dialog = created->findChild<QObject *>(QStringLiteral("saveDialog"));
    QQuickItem *exportIcon = item("logsExport");
    ASSERT_TRUE(logs && dialog && exportIcon);
    EXPECT_FALSE(inScene("savePath")) << "no field takes a path";

    // A real click on the icon, so the way from the icon to the dialog is tested along with the
    // dialog.
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      exportIcon->mapToScene(exportIcon->boundingRect().center()).toPoint());
    ASSERT_TRUE(waitFor([&] { return dialog->property("visible").toBool(); }))
        << qPrintable(warnings.join('\n'));
    EXPECT_EQ(dialog->property("title").toString(),
              QStringLiteral("Please select an output file:"));
    const QUrl proposed = dialog->property("selectedFile").toUrl();
    EXPECT_TRUE(proposed.isLocalFile()) << qPrintable(proposed.toString());
    // The proposed name has thirteen digits, as in `logs-1234567890123.txt`, and ends there.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/logs-\\d{13}\\.txt$"))
                    .match(proposed.path())
                    .hasMatch())
        << qPrintable(proposed.toString());

    // Staff pick another folder and name in the dialog (its Qt Quick implementation here).
    const QString chosen = tempDir.filePath(QStringLiteral("chosen/export.txt"));
    // The folder is made first, as the dialog is pointed at it and the file is to be written
    // there; the file itself does not exist yet, which gives the wait below its meaning.
    ASSERT_TRUE(QDir().mkpath(tempDir.filePath(QStringLiteral("chosen"))));
    QObject *picker = nullptr;
    // The dialog's implementation class is private to Qt Quick, so it is recognised by its class
    // name and driven through properties and a call by name.
    for (QObject *child : window.findChildren<QObject *>()) {
        if (child->inherits("QQuickFileDialogImpl"))
            picker = child;
    }
    ASSERT_TRUE(picker);
    // The folder is set before the file, as staff would go to the folder first and then name the
    // file in it.
    ASSERT_TRUE(picker->setProperty(
        "currentFolder", QUrl::fromLocalFile(tempDir.filePath(QStringLiteral("chosen")))));
    ASSERT_TRUE(picker->setProperty("selectedFile", QUrl::fromLocalFile(chosen)));
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "accept"));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(chosen); }));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    // The file must hold exactly what the controller exports, with nothing added or lost on the
    // way through UTF-8.
    EXPECT_EQ(saved, logs->exportText());
    EXPECT_TRUE(saved.contains(QStringLiteral("Строка для выгрузки")));
    EXPECT_FALSE(QFile::exists(proposed.toLocalFile())) << "nothing where staff did not choose";

    // Calls the controller directly, past the dialog: an address that is not a local file must be
    // turned down here too.
    EXPECT_FALSE(logs->saveText(QUrl(QStringLiteral("http://127.0.0.1:9/export.txt")), saved));
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(DebugScreensTest, ScreensRenderInEveryStyle)
{
    const QDir out(screenshotsDir());
    QDir().mkpath(out.path());
    logI(QStringLiteral("TerminalConnection: старт watch интервалСек[60]"));
    TaggedLogger::info(QStringLiteral("Request"), kNotFound);
    logE(QStringLiteral("Failed update build config"), QStringLiteral("host unreachable"));
    // A line far wider than any screen, so that the logs page is drawn with one in its list.
    logI(QString(100000, QLatin1Char('x')));
    // Has no exceptions set, so each text on the checked pages is held to the full contrast and
    // none may be cut with an ellipsis.
    const VisualChecker checker;

    // The data covers the shapes the viewer has to draw: a plain string, objects, a nested object
    // and a null value.
    DebugPayload payload(QStringLiteral("ScreenHome"));
    payload.put("terminalId", QStringLiteral("t-42"));
    payload.put("config", Json{{"settings_pin", "1234"}, {"show_qr", true}});
    payload.put("context", Json{{"orderOpened", true}, {"order", {{"number", "125"}}}});
    payload.put("startPayloadData", Json());

    for (const char *style : {"basic", "classic", "modern"}) {
        // Set before the first page of the round is made, so the three pages are built in this
        // style.
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style));
        const QString prefix = QStringLiteral("debug_%1_").arg(QString::fromLatin1(style));

        ASSERT_TRUE(show("debug/ScreenDebug.qml", {}, QSize(1920, 1080)));
        EXPECT_TRUE(item("figmaSection"));
        // The same picture serves the saved file, the pixel counts and the checker, so the page
        // must not change between here and the check.
        QImage shot = grab();
        EXPECT_TRUE(shot.save(out.filePath(prefix + "screen.png")));
        EXPECT_GT(whitePixels(shot, item("debugBack")), 20) << "the back arrow shows";
        QQuickItem *url = item("configUrl");
        ASSERT_TRUE(url);
        // More than half of the field's area has to be light: a field of 400 by 40 would need over
        // 8000 pixels. Its text and frame may take the rest.
        EXPECT_GT(whitePixels(shot, url), url->width() * url->height() / 2)
            << "the Url field is framed where staff type";
        EXPECT_EQ(checker.check(qobject_cast<QQuickItem *>(created.get()), shot, prefix + "screen"),
                  QStringList());

        // This replaces the debug page, so `url` above must not be used after it and each name is
        // looked up again.
        ASSERT_TRUE(show("debug/ScreenLogs.qml",
                         {{"filterNames", QStringList{"Request", "ToolsStorage", ""}}},
                         QSize(1920, 1080)));
        auto *logs = created->findChild<ScreenLogsController *>();
        ASSERT_TRUE(logs);
        logs->tapFilter("Request");
        // Opens the 404 line so that the picture also shows an expanded request.
        for (int i = 0; i < logs->items()->rowCount(); ++i) {
            if (logs->rawText(i).contains("code[404]"))
                logs->toggle(i);
        }
        shot = grab();
        EXPECT_TRUE(shot.save(out.filePath(prefix + "logs.png")));
        EXPECT_GT(whitePixels(shot, item("logsBack")), 20);
        EXPECT_GT(whitePixels(shot, item("logsExport")), 20);

        // The payload travels as a QVariant, the way a page pushed by the navigator would get it.
        ASSERT_TRUE(show("debug/ScreenDebugData.qml", {{"payload", QVariant::fromValue(payload)}},
                         QSize(1920, 1080)));
        shot = grab();
        EXPECT_TRUE(shot.save(out.filePath(prefix + "data.png")));
        EXPECT_GT(whitePixels(shot, item("dataBack")), 20);
        QQuickItem *hint = item("dataSearchHint");
        ASSERT_TRUE(hint);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->property("font").value<QFont>().pixelSize(), 18);
        // Set on the item directly, with no typing simulated; the hint has to react to the text
        // itself.
        item("dataSearch")->setProperty("text", QStringLiteral("pin"));
        EXPECT_FALSE(hint->isVisible()) << "the hint leaves once staff type";
        // Emptied again because the picture was taken with the hint showing: the checker compares
        // the live item tree with that picture, and the two have to match.
        item("dataSearch")->setProperty("text", QString());
        EXPECT_EQ(checker.check(qobject_cast<QQuickItem *>(created.get()), shot, prefix + "data"),
                  QStringList());
        QQuickItem *copy = item("dataCopy");
        ASSERT_TRUE(copy);
        // The page is 1920 wide, so the button's right edge may be at 1908 at most.
        EXPECT_LE(copy->mapRectToScene(copy->boundingRect()).right(), 1920 - 12)
            << "the copy button stays inside the page's margin";
        // The last page goes before the next round changes the style, so no live page is restyled
        // in between.
        created.reset();
    }
    EXPECT_EQ(warnings, QStringList());
}

// An expanded request shows its parts as the data viewer's tree.
TEST_F(DebugScreensTest, ARequestLineOpensIntoItsTreeWhoseListsOpenOnATap)
{
    TaggedLogger::info(QStringLiteral("Request"), kNotFound);
    ASSERT_TRUE(show("debug/ScreenLogs.qml",
                     {{"filterNames", QStringList{"Request", "ToolsStorage", ""}}},
                     QSize(1920, 1080)));
    auto *logs = created->findChild<ScreenLogsController *>();
    ASSERT_TRUE(logs);
    // Each matching line is toggled once; a second toggle of the same line would close it again.
    for (int i = 0; i < logs->items()->rowCount(); ++i) {
        if (logs->rawText(i).contains("code[404]"))
            logs->toggle(i);
    }
    QQuickItem *tree = nullptr;
    // The tree sits in a list row, so it is looked for through the visual tree. The pointer is
    // fetched anew on each round, and the height shows that the rows have been laid out, which the
    // click below relies on.
    ASSERT_TRUE(waitFor([&] { return (tree = inScene("requestDetails")) && tree->height() > 0; }));
    auto *rows = tree->property("rows").value<DebugDataModel *>();
    ASSERT_TRUE(rows);
    // Reads the visible rows from top to bottom, so order, wording and number are compared at
    // once.
    const auto texts = [rows] {
        QStringList texts;
        for (int i = 0; i < rows->rowCount(); ++i)
            texts << rows->index(i).data(DebugDataModel::TextRole).toString();
        return texts;
    };
    // Item headers, then the closed lists of the JSON headers and body with their sizes.
    EXPECT_EQ(texts(), (QStringList{"Code", "Code: 404", "Headers", "Headers  { 1 }", "Body",
                                    "Body  { 2 }"}));
    // Six rows at this point; opening the body's list has to add to them.
    const int closed = rows->rowCount();

    // The last row is the body's list.
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      tree->mapToScene(QPointF(40, tree->height() - 12)).toPoint());
    ASSERT_TRUE(waitFor([&] { return rows->rowCount() > closed; }));
    // The same item as before: the tap opened the list inside the tree and neither closed the log
    // line nor rebuilt its row.
    EXPECT_EQ(inScene("requestDetails"), tree) << "the line stays expanded";
    EXPECT_EQ(warnings, QStringList());
}
