/*
 * Runs the staff dialogs of the guest screen: connecting by code, showing the status, unbinding,
 * and the PIN in front of them. Three fixtures build on each other: an unpaired screen with a
 * loopback payload backend and a fake pairing, then a paired screen with a live overlay, then one
 * with a fallback PIN. A code is resolved over HTTP, confirmed in an alert and handed to the
 * pairing; a PIN entry leads through the staff gate to the status dialog, the connect dialog or
 * the debug screen. Alerts are answered by a recording presenter, and requests for dialogs are
 * observed as overlay signals.
 */
#include <gtest/gtest.h>

#include <QHttpServerResponse>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/api/payloads_rest_client.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/design_test.h"
#include "support/fixtures.h"
#include "support/link_services.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock.h"
#include "support/offscreen_displays.h"
#include "support/recording_alert_presenter.h"
#include "support/run_to_end.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "views/debug/screen_debug_controller.h"
#include "views/guest_display_placement.h"
#include "views/service/dialog_connect_controller.h"
#include "views/service/dialog_settings_pin_controller.h"
#include "views/service/dialog_status.h"
#include "views/service/staff_gate.h"
#include "views/widgets/view_alert_presenter.h"

namespace {

// Stands in for the terminal link, which needs a broker: stores the payload as pairing does and
// records what was paired, or fails the connect when told to.
class FakeServicePairing : public ServicePairing
{
public:
    using ServicePairing::ServicePairing;

    QCoro::Task<> pair(RootPayload payload, StillWanted) override
    {
        // The name is read before the payload is moved away on the next line.
        paired << payload.payload().terminalInfo().restaurant().name();
        service<ServicePayloads>().setData(std::move(payload));
        // Thrown after the payload is recorded and stored, so a refused connect still leaves one
        // entry in `paired`.
        if (connectFailure)
            throw std::runtime_error(connectFailure->toStdString());
        // Makes this a coroutine, so the exception above travels in the task to whoever awaits it
        // instead of leaving pair() directly.
        co_return;
    }

    QStringList paired;
    // Empty means that the connect succeeds; otherwise it holds the text of the exception.
    std::optional<QString> connectFailure;
};

class DialogConnectTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Registry &r = *registry;
        // The yes button answers with the string "true", so by default a test confirms each
        // question. Tests that decline set the boolean true instead.
        alerts->answer = QStringLiteral("true");
        r.registerSingleton<AlertPresenter>(alerts);
        r.registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
        // What the pairing is made with, though the fake never links.
        registerTerminalStore(r);
        r.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        service<ServiceAuth>().setAuthData(
            AuthData(QStringLiteral("access"), 300, 1800, QStringLiteral("refresh"),
                     QStringLiteral("Bearer"), 0, QString(), QString()));
        // Only 4711 resolves to the fixture's payload; any other code gets a 404. The code is
        // recorded before the answer is chosen, so unknown codes are listed too.
        server.server().route(QStringLiteral("/api/v1/payload/<arg>"), [this](const QString &code) {
            requestedCodes << code;
            if (code != QLatin1String("4711"))
                return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
            return QHttpServerResponse("application/json",
                                       QByteArray::fromStdString(fixtureText("root_payload.json")));
        });
        usePayloadBackend(server.url());
        r.registerSingleton<GuestDisplayPlacement>(placement);
        overlay = std::make_shared<ViewAlertPresenter>(
            service<NavigatorKey>(), service<Translate>(), service<ToolsEventBus>());
        r.registerSingleton<ViewAlertPresenter>(overlay);
    }
    // The payload backend at `url`, and a pairing that resolves codes there. The pairing is made
    // when first used, with the configuration of that moment.
    void usePayloadBackend(const QString &url)
    {
        // The pairing is dropped together with the client, because one that was already built
        // could still hold the client of the old address.
        registry->unregister<ServicePairing>();
        registry->unregister<PayloadsRestClient>();
        // `url` is captured by value: the factory runs on first use, long after this call has
        // returned.
        registry->registerLazySingleton<PayloadsRestClient>(
            [url] { return std::make_shared<PayloadsRestClient>(backendAccess(), url); });
        registry->registerLazySingleton<ServicePairing>(
            [] { return std::make_shared<FakeServicePairing>(pairingCollaborators()); });
    }
    static FakeServicePairing &pairing()
    {
        // The cast holds because usePayloadBackend() registers nothing but the fake under this
        // type. The first call builds the fake, so a different backend must be set before it.
        return static_cast<FakeServicePairing &>(service<ServicePairing>());
    }
    // Types the code and runs the button's flow to its end.
    static void submit(DialogConnectController &dialog, const QString &code)
    {
        dialog.setCode(code);
        // The flow gets the code as an argument and does not depend on the field alone. An
        // exception from the flow comes out of this call, which the refused connect test relies
        // on.
        runToEnd(dialog.handleCode(code));
    }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    LoopbackHttpServer server;
    QStringList requestedCodes;
    // The root window's placement, not started: the status dialog lists the displays found.
    QWindow window;
    std::shared_ptr<GuestDisplayPlacement> placement =
        std::make_shared<GuestDisplayPlacement>(QString(), &window);
    // The window's overlay layer; the status dialog's unbind asks it for the connect dialog.
    std::shared_ptr<ViewAlertPresenter> overlay;
};

} // namespace

TEST_F(DialogConnectTest, ButtonIsEnabledByTheFirstCharacter)
{
    DialogConnectController dialog;
    EXPECT_FALSE(dialog.canConnect());
    EXPECT_FALSE(dialog.isCameraEnabled());
    dialog.setCode(QStringLiteral("4"));
    EXPECT_TRUE(dialog.canConnect());
}

TEST_F(DialogConnectTest, ConfirmedCodePairsTheScreen)
{
    DialogConnectController dialog;
    // A spy counts only what is emitted after its construction, so it has to exist before the flow
    // runs.
    QSignalSpy closed(&dialog, &DialogConnectController::closed);
    ASSERT_NO_THROW(submit(dialog, QStringLiteral("4711")));

    EXPECT_EQ(requestedCodes, QStringList{QStringLiteral("4711")});
    // The question and then the status. An assertion, because the lines below index both entries.
    ASSERT_EQ(alerts->shown.size(), 2);
    EXPECT_EQ(alerts->shown[0].message.value_or(QString()),
              QString::fromUtf8("Вы хотите подключить терминал в\u00A0ресторане Пельменная?"));
    // The yes button's result is the same string the fixture answers with, which is what makes the
    // flow go on.
    EXPECT_EQ(alerts->shown[0].onButtonTapResult, QStringLiteral("true"));
    EXPECT_EQ(pairing().paired, QStringList{QStringLiteral("Пельменная")});
    EXPECT_EQ(closed.count(), 1);
    // The status dialog confirms the pairing.
    EXPECT_EQ(alerts->shown[1].title,
              service<Translate>().texts().upper(QStringLiteral("connectSuccessTitle")));
    EXPECT_EQ(
        alerts->shown[1].message.value_or(QString()),
        QString::fromUtf8("Терминал №t-1\u2028в ресторане Пельменная\u2028Мониторы: 1. 800x800"));
    EXPECT_TRUE(alerts->shown[1].isCancelable);
}

TEST_F(DialogConnectTest, DeclinedConfirmationStoresNothing)
{
    // A tap beside the alert answers the boolean true, which is not a yes.
    alerts->answer = QVariant(true);
    DialogConnectController dialog;
    ASSERT_NO_THROW(submit(dialog, QStringLiteral("4711")));
    EXPECT_EQ(alerts->shown.size(), 1);
    // The code was resolved, but the payload is stored only inside pair(), which a declined
    // question never reaches.
    EXPECT_FALSE(service<ServicePayloads>().rootPayload().has_value());
    EXPECT_TRUE(pairing().paired.isEmpty());
    EXPECT_FALSE(dialog.isClosed());
}

TEST_F(DialogConnectTest, FailedConnectKeepsTheDialogOpenForAnotherTry)
{
    // Set on the registered instance before the flow starts, so the dialog meets the same fake and
    // its refusal.
    pairing().connectFailure = QStringLiteral("connect refused");
    DialogConnectController dialog;
    // The failure leaves the flow for the launcher to log; nothing closes.
    try {
        submit(dialog, QStringLiteral("4711"));
        // Without this the test would pass when nothing is thrown, since the checks of the message
        // sit in the handler.
        ADD_FAILURE() << "the refused connect did not end the flow";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "connect refused");
    }
    // The attempt got as far as the pairing: the fake notes the name before it throws.
    EXPECT_EQ(pairing().paired.size(), 1);
    EXPECT_FALSE(dialog.isClosed());
    // Only the question was shown; the success status must not follow a refused connect.
    EXPECT_EQ(alerts->shown.size(), 1);
}

TEST_F(DialogConnectTest, UnknownCodeIsMarkedUnderTheFieldUntilTheTextChanges)
{
    DialogConnectController dialog;
    // A 404 is an expected answer, so the flow ends normally and marks the field. It shows no
    // alert, unlike a network failure.
    ASSERT_NO_THROW(submit(dialog, QStringLiteral("0000")));

    EXPECT_TRUE(dialog.isCodeError());
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_FALSE(service<ServicePayloads>().rootPayload().has_value());

    dialog.setCode(QStringLiteral("00001"));
    EXPECT_FALSE(dialog.isCodeError());
}

TEST_F(DialogConnectTest, NetworkFailureShowsTheConnectionAlert)
{
    // A port nobody listens on: the server of this test is closed for it.
    const QString closedUrl = QStringLiteral("http://127.0.0.1:1");
    // Replaced before the pairing is first used, so the pairing is built with the unreachable
    // address.
    usePayloadBackend(closedUrl);
    DialogConnectController dialog;
    ASSERT_NO_THROW(submit(dialog, QStringLiteral("4711")));

    ASSERT_EQ(alerts->shown.size(), 1);
    // No HTTP answer arrived, so the code is neither right nor wrong: an error alert is shown and
    // the field stays unmarked.
    EXPECT_TRUE(alerts->shown[0].isError);
    EXPECT_EQ(alerts->shown[0].title, QStringLiteral("Не удалось подключиться к интернету"));
    EXPECT_FALSE(dialog.isCodeError());
    EXPECT_TRUE(pairing().paired.isEmpty());
    EXPECT_FALSE(dialog.isClosed());
}

TEST_F(DialogConnectTest, OnlyACancelableDialogCloses)
{
    DialogConnectController dialog;
    // A new dialog is not cancelable, so this call has no effect until setCancelable(true).
    dialog.cancel();
    EXPECT_FALSE(dialog.isClosed());
    dialog.setCancelable(true);
    dialog.cancel();
    EXPECT_TRUE(dialog.isClosed());
}

// The view: the button follows the field, and the wrong-code text shows under it.
TEST_F(DialogConnectTest, ViewBindsFieldButtonAndWrongCodeText)
{
    // Declared before the component and the view so that it is destroyed after both.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The component comes from a string; the URL only gives it a base address, and no such file
    // has to exist.
    component.setData("import GuestScreen\nDialogConnect { isCancelable: false }",
                      QUrl(QStringLiteral("file:///dialog.qml")));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    auto *field = view->findChild<QQuickItem *>(QStringLiteral("codeField"));
    auto *button = view->findChild<QQuickItem *>(QStringLiteral("connectButton"));
    // Found by type, as the view creates its own controller. The test then drives the same
    // instance the bindings use.
    auto *dialog = view->findChild<DialogConnectController *>();
    ASSERT_TRUE(field && button && dialog);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(view->findChild<QQuickItem *>(QStringLiteral("closeIcon"))->isVisible());

    // A scanner types like a keyboard: the field fills and nothing is sent yet.
    field->setProperty("text", QStringLiteral("0000"));
    EXPECT_EQ(dialog->code(), QStringLiteral("0000"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(requestedCodes.isEmpty());

    // The flow is started on the controller instead of by a click, so that the test can wait for
    // its end.
    ASSERT_NO_THROW(runToEnd(dialog->handleCode(dialog->code())));
    EXPECT_EQ(field->property("errorText").toString(), QStringLiteral("Неверный код"));
}

namespace {

// A paired screen with a context, its alerts answered by `alerts` and its overlay live.
class DialogStatusTest : public DialogConnectTest
{
protected:
    void SetUp() override
    {
        DialogConnectTest::SetUp();
        service<NavigatorKey>().attachRoot();
        overlay->setHostReady(true);
        // Stored directly, not through the pairing, so the fake's `paired` list stays empty here.
        service<ServicePayloads>().setData(RootPayload::fromJson(fixtureJson("root_payload.json")));
        service<ServiceAppContext>().setContext(
            AppContext::fromJson(fixtureJson("app_context.json")));
    }

    // The status dialog over this test's alerts, overlay and placement.
    DialogStatus status() const
    {
        // The display is asked for through a function at the moment it is needed, so a placement
        // that a test registers later is the one used.
        return DialogStatus({service<Translate>(), *alerts, *overlay, service<ServicePayloads>(),
                             service<ServicePairing>(), service<ToolsNavigator>(),
                             [] { return service<GuestDisplayPlacement>().display(); }});
    }
    // A fatal assertion in a helper returns only from the helper. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void unbind() const { ASSERT_NO_THROW(runToEnd(status().unbindAfterConfirmation())); }
};

} // namespace

TEST_F(DialogStatusTest, ConfirmedUnbindingForgetsThePairingAndAsksForANewOne)
{
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    ASSERT_NO_FATAL_FAILURE(unbind());
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].message.value_or(QString()),
              QString::fromUtf8("Вы хотите отключить терминал в ресторане Пельменная"));
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
    // Unbinding has to clear the app context too, not just the stored payload, or data of the old
    // terminal would remain.
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0][0].toString(), QStringLiteral("DialogConnect"));
    // The second argument tells whether the dialog can be dismissed. After unbinding it cannot;
    // opened from the settings on an unpaired screen it can.
    EXPECT_FALSE(dialogs[0][1].toBool());
}

// The debug screen's reset is the status dialog's unbind: asked first, then through the pairing.
TEST_F(DialogStatusTest, TheDebugScreensResetAsksFirstAndUnbindsAsTheStatusDialogDoes)
{
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    ScreenDebugController debug;
    alerts->answer = QVariant(true);
    // Returns nothing to wait for, so the test polls for the alert instead of running a task to
    // its end.
    debug.resetPairing();
    ASSERT_TRUE(waitFor([&] { return alerts->shown.size() == 1; }));
    EXPECT_EQ(alerts->shown[0].message.value_or(QString()),
              QString::fromUtf8("Вы хотите отключить терминал в ресторане Пельменная"));
    // Gives the flow time to act on the answer. Without the pause the two checks below could pass
    // simply because nothing had run yet.
    QTest::qWait(10);
    EXPECT_TRUE(service<ServicePayloads>().rootPayload()) << "a declined reset keeps the pairing";
    EXPECT_TRUE(dialogs.isEmpty());

    alerts->answer = QStringLiteral("true");
    debug.resetPairing();
    ASSERT_TRUE(waitFor([&] { return dialogs.size() == 1; }));
    // One declined and one confirmed question; the reset shows no further alert.
    EXPECT_EQ(alerts->shown.size(), 2);
    EXPECT_FALSE(service<ServicePayloads>().rootPayload());
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    EXPECT_EQ(dialogs[0][0].toString(), QStringLiteral("DialogConnect"));
    EXPECT_FALSE(dialogs[0][1].toBool());
}

TEST_F(DialogStatusTest, ListsTheDisplaysFoundUnderTheTerminalAndMarksTheGuests)
{
    OffscreenDisplays displays;
    if (!displays.isAvailable())
        GTEST_SKIP() << "plugs displays in through the offscreen platform";
    // Placed at x = 800, directly to the right of the 800 pixels wide first display.
    displays.plug({{QStringLiteral("HDMI-1"), QRect(800, 0, 1280, 1024)}});
    QWindow guestWindow;
    // "2" selects the second display in the list, which is why the guest mark stands at entry 2
    // below.
    auto guestPlacement =
        std::make_shared<GuestDisplayPlacement>(QStringLiteral("2"), &guestWindow);
    registry->unregister<GuestDisplayPlacement>();
    registry->registerSingleton<GuestDisplayPlacement>(guestPlacement);
    // Only a started placement has a display to mark. The fixture's own placement is never
    // started, so the other messages carry no mark.
    guestPlacement->start();

    EXPECT_EQ(status().message(),
              QString::fromUtf8("Терминал №t-1\u2028в ресторане Пельменная\u2028"
                                "Мониторы: 1. 800x800, 2. HDMI-1 1280x1024 (гость)"));
}

TEST_F(DialogStatusTest, DeclinedUnbindingKeepsEverything)
{
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    alerts->answer = QVariant(true);
    ASSERT_NO_FATAL_FAILURE(unbind());
    EXPECT_TRUE(service<ServicePayloads>().rootPayload());
    EXPECT_TRUE(service<ServiceAppContext>().payload());
    EXPECT_TRUE(dialogs.isEmpty());
}

namespace {

// The staff entrances on a screen whose deployment sets the fallback PIN 4321.
class SettingsEntranceTest : public DialogStatusTest
{
protected:
    void SetUp() override
    {
        DialogStatusTest::SetUp();
        replaceConfig(*registry,
                      {{QStringLiteral("settings/fallback_pin"), QStringLiteral("4321")}});
    }

    // Taps the settings icon (or another staff entrance); a PIN dialog that opens is answered
    // with `pin`.
    void tapSettings(const QString &pin,
                     QCoro::Task<> (*entrance)(QPointer<StaffGate>) = &StaffGate::settings)
    {
        // Connected anew for each call, because the handler carries the PIN of this call.
        QObject::connect(overlay.get(), &ViewAlertPresenter::settingsPinRequested, overlay.get(),
                         [pin, this](DialogSettingsPinController *dialog) {
                             ++pinDialogs;
                             // Staff type after the dialog has opened.
                             QTimer::singleShot(0, dialog, [dialog, pin, this] {
                                 // The dialog is the timer's context object, so the call is
                                 // dropped if the dialog is gone by then.
                                 dialog->edit(pin);
                                 dialog->check();
                                 // A right PIN closes the dialog inside check(). A refused one
                                 // leaves it open, so it is cancelled here to let the waiting
                                 // entrance finish.
                                 if (!dialog->errorText().isEmpty()) {
                                     pinErrors.append(dialog->errorText());
                                     dialog->cancel();
                                 }
                             });
                         });
        StaffGate gate(*overlay, service<ServicePayloads>(), service<ServiceOrvelDebug>(),
                       status());
        // The entrances are static functions that take the gate as a QPointer, so a plain function
        // pointer selects one. The gate is a local and has to outlive the flow, which runToEnd()
        // ensures by waiting.
        ASSERT_NO_THROW(runToEnd(entrance(&gate)));
        // Removes the handler so that it cannot answer a later dialog with the old PIN. Null for
        // receiver and method drops every connection of this signal, a spy's included.
        QObject::disconnect(overlay.get(), &ViewAlertPresenter::settingsPinRequested, nullptr,
                            nullptr);
    }

    // Adds up over calls of tapSettings(); a test that counts in rounds sets it back to 0.
    int pinDialogs = 0;
    QStringList pinErrors;
};

} // namespace

TEST_F(SettingsEntranceTest, PinFieldTakesFourDigitsAndNothingElse)
{
    DialogSettingsPinController dialog;
    // edit() takes the whole text of the field, not one key, and returns what is kept: "1a2" loses
    // its letter, and "12345" is cut to the first four digits.
    EXPECT_EQ(dialog.edit(QStringLiteral("1a2")), QStringLiteral("12"));
    EXPECT_EQ(dialog.edit(QStringLiteral("12345")), QStringLiteral("1234"));
    EXPECT_EQ(dialog.input(), QStringLiteral("1234"));
}

TEST_F(SettingsEntranceTest, ShortOrWrongPinShowsTheErrorUntilTheNextChange)
{
    DialogSettingsPinController dialog;
    QSignalSpy closed(&dialog, &DialogSettingsPinController::closed);
    // Three digits do not match the PIN 4321 and get the same message as a wrong one.
    dialog.edit(QStringLiteral("432"));
    dialog.check();
    EXPECT_EQ(dialog.errorText(), QStringLiteral("Неверный код"));
    EXPECT_EQ(dialog.edit(QStringLiteral("4321")), QStringLiteral("4321"));
    EXPECT_TRUE(dialog.errorText().isEmpty());
    dialog.check();
    ASSERT_EQ(closed.size(), 1);
    // The result is the string "true", the same form of yes that the alerts use.
    EXPECT_EQ(closed[0][0], QVariant(QStringLiteral("true")));
}

// A gadget typing PINs gets five tries, then waits; so does staff, who then sees for how long.
TEST_F(SettingsEntranceTest, FiveWrongPinsRefuseInputForAWhileEvenTheRightOne)
{
    // Installed before the controller is made, so the waiting times below pass only through
    // advance().
    ManualClock &clock = ManualClock::install();
    DialogSettingsPinController dialog;
    QSignalSpy closed(&dialog, &DialogSettingsPinController::closed);
    // Staff clear the field and type the four digits anew.
    const auto type = [&dialog](const char *pin) {
        // Clearing first makes the entry a change even when the same PIN is typed again, as in the
        // loop below.
        dialog.edit(QString());
        dialog.edit(QString::fromLatin1(pin));
        dialog.check();
        return dialog.errorText();
    };
    // Four wrong tries give the plain message; the fifth starts a wait of 30 seconds.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(type("1111"), QStringLiteral("Неверный код"));
    EXPECT_EQ(type("1112"), QStringLiteral("Слишком много попыток. Повторите через 30 с"));

    clock.advance(std::chrono::seconds(10));
    // 30 - 10 = 20 seconds are left. The try made during the wait does not prolong it.
    EXPECT_EQ(type("4321"), QStringLiteral("Слишком много попыток. Повторите через 20 с"));
    EXPECT_TRUE(closed.isEmpty()) << "the right PIN waits as well";

    clock.advance(std::chrono::seconds(20));
    // The 30 seconds are over, so this PIN is compared again. Being wrong, it starts a longer wait
    // at once, without another five tries.
    EXPECT_EQ(type("4320"), QStringLiteral("Слишком много попыток. Повторите через 1 мин"));
    clock.advance(std::chrono::minutes(1));
    // After the full minute the right PIN is accepted.
    type("4321");
    ASSERT_EQ(closed.size(), 1) << qPrintable(dialog.errorText());

    // Every refusal is a warning, and none carries what was typed.
    const QStringList refusals = loggedMessages().filter(QStringLiteral("Пинкод:"));
    // Four plain errors, the fifth try, the one refused during the wait, and 4320: 4 + 1 + 1 + 1 =
    // 7. The accepted PIN adds none.
    EXPECT_EQ(refusals.size(), 7) << qPrintable(refusals.join('\n'));
    for (const QString &line : refusals) {
        for (const char *typed : {"1111", "1112", "4320", "4321"})
            EXPECT_FALSE(line.contains(QLatin1String(typed))) << qPrintable(line);
    }
}

TEST_F(SettingsEntranceTest, TerminalPinTakesPrecedenceOverTheFallback)
{
    nlohmann::ordered_json connect = fixtureJson("connect_response.json");
    connect["config"] = {{"data", {{"settings_pin", "0000"}}}};
    service<ServiceTerminals>().setData(ConnectResponse::fromJson(connect));
    DialogSettingsPinController dialog;
    QSignalSpy closed(&dialog, &DialogSettingsPinController::closed);
    // This is the fallback PIN, which is refused while the terminal sets its own.
    dialog.edit(QStringLiteral("4321"));
    dialog.check();
    EXPECT_FALSE(dialog.errorText().isEmpty());
    EXPECT_TRUE(closed.isEmpty());
    // After unpairing the fallback applies again.
    service<ServiceTerminals>().clear();
    // The entry was not touched, so the same four digits pass now: the valid PIN is looked up at
    // each check and not kept from the dialog's opening.
    dialog.check();
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(SettingsEntranceTest, DebugScreenOpensOnlyBehindTheRightPin)
{
    service<NavigatorKey>().attachRoot();
    QSignalSpy pushes(&service<NavigatorKey>(), &NavigatorKey::pushRequested);
    ASSERT_NO_FATAL_FAILURE(tapSettings(QStringLiteral("1111"), &StaffGate::debugScreen));
    EXPECT_TRUE(pushes.isEmpty());
    ASSERT_NO_FATAL_FAILURE(tapSettings(QStringLiteral("4321"), &StaffGate::debugScreen));
    // The push may come after the entrance's own flow has ended, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return !pushes.isEmpty(); }));
    EXPECT_EQ(pushes[0][1].toString(), QStringLiteral("ScreenDebug"));
    EXPECT_EQ(pushes[0][2].value<NavigatorKey::Transition>(), NavigatorKey::Slide);
}

TEST_F(SettingsEntranceTest, RightPinOnAPairedScreenOpensTheStatusDialog)
{
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    ASSERT_NO_FATAL_FAILURE(tapSettings(QStringLiteral("4321")));
    EXPECT_EQ(pinDialogs, 1);
    // A paired screen gets the status as an alert, and the connect dialog is not requested.
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(
        alerts->shown[0].message.value_or(QString()),
        QString::fromUtf8("Терминал №t-1\u2028в ресторане Пельменная\u2028Мониторы: 1. 800x800"));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(SettingsEntranceTest, RightPinOnAnUnpairedScreenOpensADismissableConnectDialog)
{
    // Removes only the payload; that alone makes the gate offer the connect dialog instead of the
    // status.
    service<ServicePayloads>().clear();
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    ASSERT_NO_FATAL_FAILURE(tapSettings(QStringLiteral("4321")));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0][0].toString(), QStringLiteral("DialogConnect"));
    EXPECT_TRUE(dialogs[0][1].toBool());
}

TEST_F(SettingsEntranceTest, WrongPinOpensNothing)
{
    QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
    ASSERT_NO_FATAL_FAILURE(tapSettings(QStringLiteral("1111")));
    EXPECT_EQ(pinDialogs, 1);
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
}

// No terminal PIN and no usable fallback: the entrance still asks, nothing opens it, and the
// dialog says that no PIN is configured.
TEST_F(SettingsEntranceTest, WithoutAPinNothingOpensTheSettings)
{
    // No value at all, four characters with a letter, and three digits: none of them is a PIN of
    // four digits.
    for (const QString &fallback : {QString(), QStringLiteral("12a4"), QStringLiteral("123")}) {
        SCOPED_TRACE(fallback.toStdString());
        QHash<QString, QString> values;
        // A null string leaves the key out of the configuration, so the missing setting is covered
        // as well as the malformed ones.
        if (!fallback.isNull())
            values.insert(QStringLiteral("settings/fallback_pin"), fallback);
        replaceConfig(*registry, values);
        QSignalSpy dialogs(overlay.get(), &ViewAlertPresenter::dialogRequested);
        pinDialogs = 0;
        // Every entry a guest might try, the empty one included.
        for (const QString &entry :
             {QString(), QStringLiteral("0000"), QStringLiteral("1234"), fallback}) {
            ASSERT_NO_FATAL_FAILURE(tapSettings(entry));
            // value() gives an empty string when no error was recorded, so the check fails cleanly
            // instead of reading out of range.
            EXPECT_EQ(pinErrors.value(pinErrors.size() - 1), QStringLiteral("Пинкод не настроен"));
        }
        // One dialog for each of the four entries, so the entrance does ask even though no answer
        // can be right.
        EXPECT_EQ(pinDialogs, 4);
        EXPECT_TRUE(alerts->shown.isEmpty());
        EXPECT_TRUE(dialogs.isEmpty());
    }
}

// The view: typing goes through the mask into the hidden field; the error shows under it.
TEST_F(SettingsEntranceTest, PinViewMasksTheHiddenFieldAndShowsTheError)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList warnings;
    // Connected before the component is created, so that warnings from the first evaluation of the
    // bindings are collected too.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings << error.toString();
    });
    // Declared before the view so that it outlives the bindings to it.
    DialogSettingsPinController dialog;
    QQmlComponent component(&engine);
    component.setData("import GuestScreen\nDialogSettingsPin {}",
                      QUrl(QStringLiteral("file:///pin.qml")));
    // The controller is passed as an initial property, so it is already set when the bindings are
    // first evaluated.
    std::unique_ptr<QObject> view(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(&dialog)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    auto *input = view->findChild<QQuickItem *>(QStringLiteral("pinInput"));
    auto *error = view->findChild<QQuickItem *>(QStringLiteral("pinError"));
    ASSERT_TRUE(input && error);

    // The digits are 12345, cut to four. The result has to be written back to the field, which
    // would otherwise still show the raw text.
    input->setProperty("text", QStringLiteral("12x345"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("1234"));
    dialog.check();
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Неверный код"));
    // Any change of the entry clears the error, and the bound text follows.
    input->setProperty("text", QStringLiteral("123"));
    EXPECT_EQ(error->property("text").toString(), QString());
    // Compares the whole list instead of its size, so a failure prints the warnings.
    EXPECT_EQ(warnings, QStringList());
}
