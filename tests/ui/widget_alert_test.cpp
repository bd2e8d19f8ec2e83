/*
 * Tests the alert from its controller to the drawn QML. An AlertSpec goes into a
 * WidgetAlertController, which counts down, reacts to button, back and cancel calls and to context
 * events, and reports its end once through `closed` with a result. ViewAlertPresenter turns that
 * signal into the value of an awaited show, and the view tests open WidgetAlert over a controller
 * in a small overlay. Countdown seconds are shortened to a few milliseconds, so the tests wait on
 * conditions rather than on real time.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/models/events/event_app_context_changed.h"
#include "support/design_test.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"
#include "views/widgets/view_alert_presenter.h"
#include "views/widgets/widget_alert_controller.h"

using namespace std::chrono_literals;

namespace {

// One countdown second in the tests.
constexpr auto kTick = 5ms;

// Shares the tap counter, the link state and the overlay between the tests. Views belong to
// `layer` and controllers to the test, so a test that ends with a view still open has to drop the
// layer before its controller.
class WidgetAlertTest : public DesignTest
{
protected:
    // The error alert with both of its ends visible to a test: the button's action counts in
    // `taps`, and a press closes with "retry". Its countdown starts at ten seconds; tests that
    // want none reset autoTapButtonAfter.
    AlertSpec errorRetry()
    {
        AlertSpec alertSpec = AlertSpec::errorRetry(
            service<Translate>().texts(), QStringLiteral("ping failed"), [this] { ++taps; });
        alertSpec.onButtonTapResult = QStringLiteral("retry");
        return alertSpec;
    }
    // The controller asks for `operational` through the lambda, so a test can change the flag
    // after the alert is made. With kTick as a second, the ten-second countdown takes about 50 ms.
    std::unique_ptr<WidgetAlertController> make(AlertSpec alertSpec)
    {
        return std::make_unique<WidgetAlertController>(
            std::move(alertSpec), [this] { return operational; }, service<Translate>(),
            service<ToolsEventBus>(), kTick);
    }

    // The drawn alert, created the way the window's overlay layer creates it, over those the
    // layer already shows.
    QObject *open(WidgetAlertController *alert)
    {
        // The layer is made on first use and then kept, so further alerts join the same overlay.
        // If it cannot be built, the result is null.
        if (!layer)
            makeLayer();
        if (!layer)
            return nullptr;
        // Functions written in QML take and return QVariant, so the controller goes in wrapped.
        // Should the call fail, `created` stays invalid and the pointer read from it is null.
        QVariant created;
        QMetaObject::invokeMethod(layer.get(), "open", Q_RETURN_ARG(QVariant, created),
                                  Q_ARG(QVariant, QVariant::fromValue(alert)));
        return created.value<QObject *>();
    }

    // Builds an overlay whose open() makes each alert a child of the overlay item. That parent
    // keeps the alert alive after the call and destroys it along with the layer.
    void makeLayer()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import GuestScreen

Item {
    id: overlay

    function open(controller) {
        return alertComponent.createObject(overlay, { controller: controller })
    }

    Component {
        id: alertComponent

        WidgetAlert {}
    }
}
)",
                          QUrl(QStringLiteral("file:///layer.qml")));
        layer.reset(component.create());
        EXPECT_TRUE(layer) << component.errorString().toStdString();
    }

    int taps = 0;
    bool operational = false;
    // Declared before `layer`, so the items are destroyed before the engine they run in.
    QQmlEngine engine;
    std::unique_ptr<QObject> layer;
};

// The text item shows `item`'s text as it is: markup in it is neither drawn nor fetched, so
// the laid-out line is as wide as the markup's characters (drawn, "<b>x</b>" is one letter).
void expectLiteral(QQuickItem *item)
{
    // Ends only this helper, not the calling test, so a missing item is reported once and the
    // caller goes on.
    ASSERT_TRUE(item);
    const QString shown = item->property("text").toString();
    // Case is ignored because the alert draws its title in capitals, which makes the tag "<B>".
    ASSERT_TRUE(shown.contains(QStringLiteral("<b>"), Qt::CaseInsensitive)) << qPrintable(shown);
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    // Only the part before the image tag is measured. The literal line also holds that tag's
    // characters, so it must be strictly wider.
    EXPECT_GT(item->property("contentWidth").toReal(),
              metrics.horizontalAdvance(
                  shown.left(shown.indexOf(QLatin1String("<img"), 0, Qt::CaseInsensitive))))
        << qPrintable(shown);
}

// Writes through pointers, so `result` and `done` must outlive the coroutine. `done` is set last:
// whoever sees it true can read the result. The spec is taken by value and thus lives in the
// coroutine's own frame.
QCoro::Task<> showInto(ViewAlertPresenter *presenter, AlertSpec alertSpec, QVariant *result,
                       bool *done)
{
    *result = co_await presenter->show(std::move(alertSpec));
    *done = true;
}

} // namespace

TEST_F(WidgetAlertTest, CountdownShowsSecondsThenPressesTheButtonItself)
{
    auto alert = make(errorRetry());
    EXPECT_EQ(alert->countdownText(), QStringLiteral("0:10"));
    QStringList shown;
    // Reads the text inside the signal, which shows that the controller has already moved on when
    // it notifies.
    QObject::connect(alert.get(), &WidgetAlertController::countdownChanged,
                     [&] { shown << alert->countdownText(); });
    QSignalSpy closed(alert.get(), &WidgetAlertController::closed);

    ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));
    // The starting "0:10" is missing because only changes are signalled, and "0:00" never appears:
    // the tenth tick empties the text.
    EXPECT_EQ(shown, QStringList({"0:09", "0:08", "0:07", "0:06", "0:05", "0:04", "0:03", "0:02",
                                  "0:01", ""}));
    EXPECT_EQ(closed.first().first(), QVariant(QStringLiteral("retry")));
    // Running out acts like a real tap: the action runs once and the button's result is sent.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(alert->isCounting());
}

TEST_F(WidgetAlertTest, ErrorRetryIsTheCountingErrorAlert)
{
    auto alert = make(errorRetry());
    EXPECT_EQ(alert->title(), QStringLiteral("Что-то пошло не так"));
    EXPECT_EQ(alert->buttonText(), QStringLiteral("Повторить"));
    EXPECT_TRUE(alert->isError());
    EXPECT_FALSE(alert->hasMessage());
    EXPECT_TRUE(alert->isCounting());
}

TEST_F(WidgetAlertTest, CountdownTextCarriesWholeMinutes)
{
    AlertSpec alertSpec = errorRetry();
    // 75 seconds split into one minute and 15 seconds.
    alertSpec.autoTapButtonAfter = 75s;
    EXPECT_EQ(make(alertSpec)->countdownText(), QStringLiteral("1:15"));
}

TEST_F(WidgetAlertTest, OperationalLinkClosesTheCountdownAlertWithoutPressing)
{
    auto alert = make(errorRetry());
    QSignalSpy closed(alert.get(), &WidgetAlertController::closed);

    service<ToolsEventBus>().post(EventAppContextChanged());
    // The event alone closes nothing; the flag has to be true when it arrives.
    EXPECT_EQ(closed.count(), 0);

    operational = true;
    service<ToolsEventBus>().post(EventAppContextChanged());
    ASSERT_EQ(closed.count(), 1);
    // An invalid result tells this end from a press, which would have sent "retry".
    EXPECT_FALSE(closed.first().first().isValid());
    EXPECT_FALSE(alert->isCounting());

    // The stopped countdown presses nothing afterwards.
    waitFor([] { return false; }, 20 * kTick);
    // The wait covered 20 ticks, twice the whole countdown, so a timer still running would have
    // pressed by now.
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(WidgetAlertTest, AlertWithoutCountdownIgnoresTheLink)
{
    AlertSpec alertSpec = errorRetry();
    // Without a duration there is no countdown. Only a counting alert closes when the link is
    // back.
    alertSpec.autoTapButtonAfter.reset();
    auto alert = make(alertSpec);
    operational = true;
    QSignalSpy closed(alert.get(), &WidgetAlertController::closed);
    service<ToolsEventBus>().post(EventAppContextChanged());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(alert->countdownText(), QString());
}

// One way of leaving an alert. `action` is the controller method to call, and `result` is compared
// only when `closes` is true.
struct CloseCase
{
    const char *name;
    bool isCancelable;
    void (WidgetAlertController::*action)();
    bool closes;
    QVariant result;
};

class WidgetAlertCloseTest : public WidgetAlertTest, public ::testing::WithParamInterface<CloseCase>
{};

TEST_P(WidgetAlertCloseTest, ClosesWithItsResult)
{
    const CloseCase &c = GetParam();
    AlertSpec alertSpec = errorRetry();
    alertSpec.autoTapButtonAfter.reset();
    alertSpec.isCancelable = c.isCancelable;
    auto alert = make(alertSpec);
    QSignalSpy closed(alert.get(), &WidgetAlertController::closed);

    (alert.get()->*c.action)();

    // Must stop the test on a wrong count, as the checks below read the first signal.
    ASSERT_EQ(closed.count(), c.closes ? 1 : 0);
    if (c.closes) {
        // A tap beside answers the boolean true, never the text "true".
        EXPECT_EQ(closed.first().first().typeId(), c.result.typeId());
        EXPECT_EQ(closed.first().first(), c.result);
    }
    // Of these actions only the main button runs the tap action; the others close, if at all,
    // without it.
    EXPECT_EQ(taps, c.action == &WidgetAlertController::pressButton ? 1 : 0);
}

// A tap beside answers true, whereas back and the second button close with an invalid value. In an
// alert that is not cancelable, the first two do nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Actions, WidgetAlertCloseTest,
    ::testing::Values(
        CloseCase{"MainButton", true, &WidgetAlertController::pressButton, true,
                  QVariant(QStringLiteral("retry"))},
        CloseCase{"SecondButton", true, &WidgetAlertController::pressSecondaryButton, true, {}},
        CloseCase{"TapBeside", true, &WidgetAlertController::cancel, true, QVariant(true)},
        CloseCase{"Back", true, &WidgetAlertController::back, true, {}},
        CloseCase{"TapBesideNotCancelable", false, &WidgetAlertController::cancel, false, {}},
        CloseCase{"BackNotCancelable", false, &WidgetAlertController::back, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Title and message are left empty and must be logged as null, so they can be told from real text.
// The button still gets a label although the spec sets none.
TEST_F(WidgetAlertTest, CreationIsLoggedWithNullForAnEmptyTitle)
{
    AlertSpec alertSpec;
    alertSpec.debugMessage = QStringLiteral("HTTP 500");
    auto alert = make(alertSpec);
    EXPECT_TRUE(logged(QStringLiteral(
        "WidgetAlert: Создано окно ошибки. title[null] message[null] debugMessage[HTTP 500]")));
    EXPECT_EQ(alert->buttonText(), QStringLiteral("Понятно"));
}

TEST_F(WidgetAlertTest, PresenterWithoutAWindowShowsNothing)
{
    ViewAlertPresenter presenter(service<NavigatorKey>(), service<Translate>(),
                                 service<ToolsEventBus>());
    QSignalSpy requested(&presenter, &ViewAlertPresenter::alertRequested);
    EXPECT_FALSE(presenter.hasContext());
    // Starts out valid, so an invalid value at the end must come from show() and not from a
    // variable nobody wrote.
    QVariant result(1);
    bool done = false;
    launch(showInto(&presenter, errorRetry(), &result, &done));
    EXPECT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(result.isValid());
    // Completing without a context must not ask for an alert either, as nobody would be there to
    // close it.
    EXPECT_EQ(requested.count(), 0);
}

TEST_F(WidgetAlertTest, PresenterCompletesWithTheResultOfTheShownAlert)
{
    ViewAlertPresenter presenter(service<NavigatorKey>(), service<Translate>(),
                                 service<ToolsEventBus>(), {}, kTick);
    service<NavigatorKey>().attachRoot();
    // Together with the attached root this gives the presenter a context; the test above, with
    // neither, has none.
    presenter.setHostReady(true);
    ASSERT_TRUE(presenter.hasContext());
    // Turns null by itself when the controller is deleted. The last check waits for that, so the
    // controller must not outlive its answer.
    QPointer<WidgetAlertController> shown;
    QObject::connect(&presenter, &ViewAlertPresenter::alertRequested,
                     [&](WidgetAlertController *alert) { shown = alert; });

    QVariant result;
    bool done = false;
    AlertSpec alertSpec = errorRetry();
    // With no countdown, the press below is the only thing that can produce the result.
    alertSpec.autoTapButtonAfter.reset();
    launch(showInto(&presenter, alertSpec, &result, &done));
    ASSERT_TRUE(waitFor([&] { return !shown.isNull(); }));
    shown->pressButton();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(result, QVariant(QStringLiteral("retry")));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(waitFor([&] { return shown.isNull(); }));
}

// The drawn alert: the badge over the button, no message line, no close icon when it cannot
// be cancelled; it goes away once its controller closes.
TEST_F(WidgetAlertTest, ViewBindsToItsController)
{
    AlertSpec alertSpec = errorRetry();
    alertSpec.isCancelable = false;
    auto alert = make(alertSpec);
    QPointer<QObject> view = open(alert.get());
    ASSERT_TRUE(view);

    // Finds items at any depth by objectName, so renaming one in the QML breaks these tests.
    const auto child = [&](const char *name) { return view->findChild<QQuickItem *>(name); };
    ASSERT_TRUE(child("countdownText"));
    EXPECT_EQ(child("countdownText")->property("text").toString(), QStringLiteral("0:10"));
    EXPECT_TRUE(child("countdownBadge")->isVisible());
    EXPECT_FALSE(child("alertMessage")->isVisible());
    EXPECT_FALSE(child("closeIcon")->isVisible());
    // The controller keeps the title as written; the view puts it in capitals.
    EXPECT_EQ(child("alertTitle")->property("text").toString(),
              QStringLiteral("ЧТО-ТО ПОШЛО НЕ ТАК"));

    // Not being cancelable does not block the button. The view goes a moment after the signal,
    // hence the wait.
    alert->pressButton();
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
}

// A confirmation draws its second button: outlined in the basic style, filled in the others.
TEST_F(WidgetAlertTest, ConfirmationDrawsItsSecondButtonInTheStyle)
{
    for (const char *style : {"basic", "classic", "modern"}) {
        // Set before the alert is made and drawn, so the view is built in this style.
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style));
        auto alert =
            make(AlertSpec::confirmation(service<Translate>().texts(), QStringLiteral("Отвязать?"),
                                         QString(), QStringLiteral("Да")));
        QObject *view = open(alert.get());
        ASSERT_TRUE(view) << style;
        QList<QQuickItem *> shown;
        // The view may hold hidden buttons of the same name, so only visible ones count, and there
        // must be exactly one.
        for (QQuickItem *button :
             view->findChildren<QQuickItem *>(QStringLiteral("secondaryButton")))
            if (button->isVisible())
                shown.append(button);
        ASSERT_EQ(shown.size(), 1) << style;
        EXPECT_EQ(shown.first()->property("text").toString(), alert->secondaryButtonText());
        // An item without a borderColor property gives an invalid QVariant, which is how a filled
        // button is told from an outlined one.
        EXPECT_EQ(shown.first()->property("borderColor").isValid(), QLatin1String(style) == "basic")
            << style;
        // Destroys the view while its controller still exists, since `alert` ends with this pass.
        // The next pass builds a new layer.
        layer.reset();
    }
}

// A backend's error text goes into the alert's title and a toast as it came: tags show as
// characters and an image tag loads nothing.
TEST_F(WidgetAlertTest, OutsideTextsShowLiterally)
{
    const QString outside = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:9/x.png\">");
    AlertSpec alertSpec;
    alertSpec.title = outside;
    alertSpec.message = outside;
    alertSpec.isError = true;
    auto alert = make(alertSpec);
    QObject *view = open(alert.get());
    ASSERT_TRUE(view);
    expectLiteral(view->findChild<QQuickItem *>(QStringLiteral("alertTitle")));
    expectLiteral(view->findChild<QQuickItem *>(QStringLiteral("alertMessage")));

    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport GuestScreen\nToast { width: 1000 }",
                      QUrl(QStringLiteral("file:///toast.qml")));
    std::unique_ptr<QObject> toast(component.create());
    ASSERT_TRUE(toast) << component.errorString().toStdString();
    // The toast already exists here, so it shows the message as it arrives.
    service<ToolsFlushbar>().showError(outside);
    QQuickItem *label = nullptr;
    // The label is found by its exact text. If none matches, `label` stays null and expectLiteral
    // fails the test.
    for (QQuickItem *item : toast->findChildren<QQuickItem *>()) {
        if (item->property("text").toString() == outside)
            label = item;
    }
    expectLiteral(label);
}

// Pairing and unbinding close every dialog before they open the next one: alerts in the overlay
// layer close too, cancelable or not, with no result and without running their tap action.
TEST_F(WidgetAlertTest, ClearingTheBackStackClosesEveryAlertOfTheOverlay)
{
    AlertSpec plain = errorRetry();
    plain.autoTapButtonAfter.reset();
    AlertSpec locked = errorRetry();
    // Keeps its countdown and refuses back and cancel, so the pair covers both kinds of alert.
    locked.isCancelable = false;
    auto first = make(plain);
    auto second = make(locked);
    QSignalSpy firstClosed(first.get(), &WidgetAlertController::closed);
    QSignalSpy secondClosed(second.get(), &WidgetAlertController::closed);
    QPointer<QObject> firstView(open(first.get()));
    QPointer<QObject> secondView(open(second.get()));
    ASSERT_TRUE(firstView && secondView);

    service<ToolsNavigator>().clearBackStack();

    // Checked without a wait: the controllers close during the call, while their views disappear a
    // little later.
    ASSERT_EQ(firstClosed.count(), 1);
    ASSERT_EQ(secondClosed.count(), 1);
    EXPECT_FALSE(firstClosed.first().first().isValid());
    EXPECT_FALSE(secondClosed.first().first().isValid());
    EXPECT_TRUE(waitFor([&] { return firstView.isNull() && secondView.isNull(); }));
    EXPECT_EQ(taps, 0);

    // What opens afterwards stays open.
    auto next = make(plain);
    QPointer<QObject> nextView(open(next.get()));
    // Gives a late effect of the clearing 20 ticks to reach the new alert, which has no countdown
    // that could close it.
    waitFor([] { return false; }, 20 * kTick);
    EXPECT_FALSE(nextView.isNull());
    // The controllers are locals and end before the fixture's layer would, so the view still open
    // is destroyed first.
    layer.reset();
}
