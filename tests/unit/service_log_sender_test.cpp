#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QTimer>

#include "app/di.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_terminals.h"
#include "configs/deployment_settings.h"
#include "support/app/support_di.h"
#include "support/libs/logger/logger_extension.h"
#include "support/link_services.h"
#include "support/loki_receiver.h"
#include "support/manual_clock.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

constexpr auto kUser = "loki-user";
constexpr auto kPassword = "loki-pass-Zq81";

// Logs from a method, as the application's services do.
struct TerminalProbe
{
    static void startWatch(const QString &message) { logI(message); }
};

class ServiceLogSenderTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        clock = &ManualClock::install();
        clock->set(QDateTime::currentDateTime());
        service<ToolsStorage>().putString(ServiceTerminals::keyTerminalId, "screen-7");
        registerLinkServices(*registry);
        runToEnd(service<ServiceTerminals>().init());
        useSender(settings());
    }

    ServiceLogSender::Settings settings() const
    {
        ServiceLogSender::Settings s;
        s.url = loki.url();
        s.user = kUser;
        s.password = kPassword;
        // Pushes are made by the test unless it starts the timer with a short interval.
        s.pushInterval = 1h;
        s.requestTimeout = 2s;
        return s;
    }

    // A sender with these settings, fed by the logger as at start-up.
    void useSender(ServiceLogSender::Settings s)
    {
        registry->unregister<ServiceLogSender>();
        registry->registerLazySingleton<ServiceLogSender>([s] { return makeServiceLogSender(s); });
        registerLogger(false, {}, {}, {}, {makeLogSenderOutput()});
    }

    // A fresh sender over an empty log cache.
    void restart(ServiceLogSender::Settings s)
    {
        registry->unregister<LimitedConsoleOutput>();
        useSender(std::move(s));
    }

    ServiceLogSender &sender() { return service<ServiceLogSender>(); }
    void push() { runToEnd(sender().sendLogs()); }

    QStringList bufferedMessages()
    {
        QStringList messages;
        for (const LogEvent &event : sender().bufferedEvents())
            messages.append(event.message);
        return messages;
    }

    // An event created `age` before the clock's now.
    LogEvent eventAged(std::chrono::milliseconds age, const QString &message)
    {
        const auto createdMs = clock->now().toMSecsSinceEpoch() - age.count();
        return LogEvent{
            LogLevel::Info, message, std::nullopt,
            std::chrono::system_clock::time_point(std::chrono::milliseconds(createdMs))};
    }

    static void setContext(const Json &context)
    {
        service<ServiceAppContext>().setContext(AppContext::fromJson(context));
    }

    static QStringList keys(const Json &object)
    {
        QStringList names;
        for (const auto &[name, value] : object.items())
            names.append(QString::fromStdString(name));
        return names;
    }

    LokiReceiver loki;
    ManualClock *clock = nullptr;
};

} // namespace

TEST_F(ServiceLogSenderTest, PushIsOneLokiStreamWithTheCallerInEachMessageAndNoLineDecoration)
{
    setContext({{"terminalId", "pos-3"}, {"order", {{"id", "order-uuid"}, {"number", "42"}}}});
    TerminalProbe::startWatch("TerminalConnection: старт watch интервалСек[60]");
    logE("Failed connect to terminals", QStringLiteral("boom"));
    const QList<LogEvent> buffered = sender().bufferedEvents();
    ASSERT_EQ(buffered.size(), 2);

    push();

    ASSERT_EQ(loki.pushes().size(), 1);
    const LokiReceiver::Push &sent = loki.pushes().front();
    EXPECT_EQ(sent.headersNamed({"Content-Type", "X-Scope-OrgID", "Authorization"}),
              (QList<QPair<QByteArray, QByteArray>>{
                  {"Content-Type", "application/json"},
                  {"X-Scope-OrgID", "guest-screen"},
                  {"Authorization", "Basic " + QByteArray("loki-user:loki-pass-Zq81").toBase64()},
              }));
    ASSERT_EQ(keys(sent.json), QStringList{"streams"});
    ASSERT_EQ(sent.json["streams"].size(), 1u);
    const Json &stream = sent.json["streams"][0];
    EXPECT_EQ(keys(stream), (QStringList{"stream", "values"}));
    EXPECT_EQ(stream["stream"], Json({{"guest_id", "screen-7"},
                                      {"context_terminalID", "pos-3"},
                                      {"context_orderNum", "42"},
                                      {"context_orderId", "order-uuid"}}));
    EXPECT_EQ(keys(stream["stream"]), (QStringList{"guest_id", "context_terminalID",
                                                   "context_orderNum", "context_orderId"}));

    const auto values = sent.values();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].second, QStringLiteral("[TerminalProbe.startWatch] TerminalConnection: "
                                               "старт watch интервалСек[60]"));
    // The error object is not part of the shipped message, and neither are time and level.
    EXPECT_TRUE(values[1].second.startsWith("[ServiceLogSenderTest_"));
    EXPECT_TRUE(values[1].second.endsWith("] Failed connect to terminals"));
    for (int i = 0; i < 2; ++i) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                buffered[i].time.time_since_epoch())
                                .count();
        EXPECT_EQ(values[i].first, QString::number(micros * 1000));
    }
    EXPECT_TRUE(sender().bufferedEvents().isEmpty());
}

TEST_F(ServiceLogSenderTest, LabelsNameTheShownTerminalAndOrderOnlyWhenKnown)
{
    struct Case
    {
        const char *name;
        std::optional<Json> context;
        QStringList labels;
    };
    const Case cases[] = {
        {"no context", std::nullopt, {"guest_id"}},
        {"context without order",
         Json{{"terminalId", "pos-3"}},
         {"guest_id", "context_terminalID"}},
        {"open order with number and id",
         Json{{"terminalId", "pos-3"}, {"order", {{"id", "o-1"}, {"number", "42"}}}},
         {"guest_id", "context_terminalID", "context_orderNum", "context_orderId"}},
        {"empty texts count as absent",
         Json{{"terminalId", ""}, {"order", {{"id", "o-1"}, {"number", ""}}}},
         {"guest_id", "context_orderId"}},
        {"order without number or id",
         Json{{"terminalId", "pos-3"}, {"order", {{"status", "New"}}}},
         {"guest_id", "context_terminalID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.context)
            setContext(*c.context);
        else
            service<ServiceAppContext>().clear();
        push();
        EXPECT_EQ(keys(loki.pushes().back().json["streams"][0]["stream"]), c.labels);
        EXPECT_EQ(loki.pushes().back().json["streams"][0]["stream"]["guest_id"], "screen-7");
    }
}

TEST_F(ServiceLogSenderTest, AnswerDecidesWhetherTheBatchLeavesTheBuffer)
{
    struct Case
    {
        int status;
        QByteArray body;
        bool kept;
        QString logged;
    };
    const Case cases[] = {
        {200, {}, false, {}},
        {204, {}, false, {}},
        {500, "internal", true,
         "Ошибка при отправке логов в loki [Ошибка отправки логов код(500) [internal]]"},
        {401, "no org id", true,
         "Ошибка при отправке логов в loki [Ошибка отправки логов код(401) [no org id]]"},
        {400, "line too long", true,
         "Ошибка при отправке логов в loki [Ошибка отправки логов код(400) [line too long]]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        sender().addLog(eventAged(1min, "the batch"));
        loki.answerWith(c.status, c.body);
        push();
        EXPECT_EQ(bufferedMessages().contains("the batch"), c.kept);
        if (c.logged.isEmpty()) {
            EXPECT_FALSE(logged(QStringLiteral("код(%1)").arg(c.status)));
        } else {
            EXPECT_TRUE(loggedMessages().last().endsWith(c.logged))
                << qPrintable(loggedMessages().last());
        }
        EXPECT_TRUE(sender().isPushPending()) << "re-armed whatever the outcome";
        loki.answerWith(204);
        push();
        ASSERT_TRUE(sender().bufferedEvents().isEmpty());
    }
    for (const QString &line : loggedMessages()) {
        EXPECT_FALSE(line.contains(kPassword));
        EXPECT_FALSE(line.contains(QByteArray("loki-user:loki-pass-Zq81").toBase64()));
    }
}

TEST_F(ServiceLogSenderTest, BufferHoldsTheNewestThousandAndOneEvents)
{
    struct Case
    {
        int added;
        int kept;
        int oldestKept;
    };
    const Case cases[] = {{1000, 1000, 0}, {1001, 1001, 0}, {1002, 1001, 1}, {5000, 1001, 3999}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.added);
        useSender(settings());
        for (int i = 0; i < c.added; ++i)
            sender().addLog(eventAged(1min, QString::number(i)));
        const QStringList buffered = bufferedMessages();
        ASSERT_EQ(buffered.size(), c.kept);
        EXPECT_EQ(buffered.front(), QString::number(c.oldestKept));
        EXPECT_EQ(buffered.back(), QString::number(c.added - 1));
        push();
        EXPECT_EQ(loki.acceptedPushes().back().messages(), buffered) << "oldest first";
        EXPECT_TRUE(sender().bufferedEvents().isEmpty());
    }
}

TEST_F(ServiceLogSenderTest, EventsOlderThanADayAreDroppedAndCountedBeforeThePush)
{
    struct Case
    {
        std::chrono::milliseconds age;
        bool dropped;
    };
    const Case cases[] = {{25h, true}, {24h + 1ms, true}, {24h, false}, {23h, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.age.count());
        sender().addLog(eventAged(c.age, "aged"));
        loki.answerWith(500);
        push();
        EXPECT_EQ(loki.pushes().back().messages().contains("aged"), !c.dropped);
        EXPECT_EQ(loggedMessages()
                      .filter(QRegularExpression(
                          R"(^\[ServiceLogSender\._removeOldLogs\] Удалено старых логов: 1$)"))
                      .size(),
                  c.dropped ? 1 : 0);
        EXPECT_EQ(loki.pushes().back().messages().filter("Удалено старых логов: 1").size(),
                  c.dropped ? 1 : 0)
            << "the count goes out with the same push";
        loki.answerWith(204);
        restart(settings());
    }
}

TEST_F(ServiceLogSenderTest, TooFarBehindAnswerDropsExactlyTheEventsBeforeTheNamedInstant)
{
    const QDateTime limit = clock->now().toUTC().addSecs(-2 * 3600);
    sender().addLog(eventAged(3h, "three hours"));
    sender().addLog(eventAged(2h, "two hours"));
    sender().addLog(eventAged(1h, "one hour"));
    const QString limitText = limit.toString(Qt::ISODate);
    ASSERT_TRUE(limitText.endsWith('Z'));
    loki.answerWith(400, ("entry with timestamp 2026-03-05 08:00:00 +0000 UTC ignored, reason: "
                          "'entry too far behind, oldest acceptable timestamp is: " +
                          limitText + "', total ignored: 1 out of 3")
                             .toUtf8());
    push();

    const QStringList buffered = bufferedMessages();
    EXPECT_FALSE(buffered.contains("three hours"));
    EXPECT_TRUE(buffered.contains("two hours"));
    EXPECT_TRUE(buffered.contains("one hour"));
    EXPECT_TRUE(logged("] Удаляем старые логи из-за ошибки таймстемпов"));
    EXPECT_TRUE(
        logged("[ServiceLogSender._removeLogsOlderThanAcceptableTime] Удалено 1 логов старше " +
               limitText));

    loki.answerWith(204);
    push();
    EXPECT_TRUE(loki.acceptedPushes().back().messages().contains("two hours"));
    EXPECT_TRUE(sender().bufferedEvents().isEmpty());
}

TEST_F(ServiceLogSenderTest, TooFarBehindWithoutAReadableInstantDropsNothing)
{
    struct Case
    {
        const char *body;
        bool parseErrorLogged;
    };
    const Case cases[] = {
        {"entry too far behind", false},
        {"entry too far behind, oldest acceptable timestamp is: 2026-13-45T99:00:00Z", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        sender().addLog(eventAged(3h, "old"));
        loki.answerWith(400, c.body);
        push();
        EXPECT_TRUE(bufferedMessages().contains("old"));
        EXPECT_EQ(logged("] Ошибка парсинга времени из ошибки Loki: "), c.parseErrorLogged);
        loki.answerWith(204);
        push();
    }
}

TEST_F(ServiceLogSenderTest, ReceiverDownForThreePushesLosesNothingAndSendsNothingTwice)
{
    loki.goDown();
    for (int i = 1; i <= 3; ++i) {
        logI(QStringLiteral("event %1").arg(i));
        push();
    }
    EXPECT_EQ(loggedMessages().filter("Ошибка при отправке логов в loki [").size(), 3);
    loki.comeBack();
    logI("event 4");
    push();
    logI("event 5");
    push();
    push();

    const QList<LokiReceiver::Push> accepted = loki.acceptedPushes();
    ASSERT_EQ(accepted.size(), 3);
    QStringList shipped;
    QStringList entries;
    qint64 previous = 0;
    for (const LokiReceiver::Push &p : accepted) {
        shipped.append(p.messages());
        for (const auto &[time, message] : p.values()) {
            entries.append(time + ' ' + message);
            EXPECT_GE(time.toLongLong(), previous) << "oldest first";
            previous = time.toLongLong();
        }
    }
    QStringList events = shipped.filter(QRegularExpression("\\] event \\d$"));
    EXPECT_EQ(events.size(), 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(events[i - 1].endsWith(QStringLiteral("event %1").arg(i)));
    // Each failure line goes out once, with the next push that succeeds; then silence.
    EXPECT_EQ(shipped.filter("Ошибка при отправке логов в loki [").size(), 3);
    EXPECT_EQ(entries.removeDuplicates(), 0);
    EXPECT_TRUE(accepted.back().values().isEmpty());
}

TEST_F(ServiceLogSenderTest, SlowReceiverTimesOutAndTheEventsGoWithTheNextPush)
{
    auto s = settings();
    s.requestTimeout = 200ms;
    useSender(s);
    loki.hold(true);
    logI("waiting line");
    push();
    EXPECT_TRUE(logged("Ошибка при отправке логов в loki [Нет ответа за 200 мс]"));
    EXPECT_EQ(bufferedMessages().filter("waiting line").size(), 1);

    loki.hold(false);
    push();
    ASSERT_EQ(loki.acceptedPushes().size(), 1);
    EXPECT_EQ(loki.acceptedPushes().front().messages().filter("waiting line").size(), 1);
}

TEST_F(ServiceLogSenderTest, EventsLoggedDuringAPushStayForTheNextOne)
{
    loki.hold(true);
    logI("before");
    auto settlement = sender().sendLogs();
    ASSERT_TRUE(waitFor([&] { return loki.heldCount() == 1; }));
    logI("during");
    loki.release();
    runToEnd(std::move(settlement));

    EXPECT_EQ(loki.acceptedPushes().front().messages().filter("] before").size(), 1);
    EXPECT_EQ(bufferedMessages().size(), 1);
    EXPECT_TRUE(bufferedMessages().front().endsWith("] during"));
}

TEST_F(ServiceLogSenderTest, InitPushesOnATimerReArmedAfterEveryPush)
{
    auto s = settings();
    s.pushInterval = 100ms;
    useSender(s);
    EXPECT_FALSE(sender().isPushPending()) << "nothing is pushed before init";
    loki.answerWith(500);
    logI("first");
    sender().init();
    EXPECT_TRUE(sender().isPushPending());
    ASSERT_TRUE(waitFor([&] { return loki.pushes().size() == 1; }));
    loki.answerWith(204);
    ASSERT_TRUE(waitFor([&] { return loki.acceptedPushes().size() == 3; }));
    EXPECT_EQ(loki.pushes().size(), 4);
    const QStringList firstAccepted = loki.acceptedPushes()[0].messages();
    EXPECT_EQ(firstAccepted.filter("] first").size(), 1);
    EXPECT_EQ(firstAccepted.filter("Ошибка при отправке логов").size(), 1);
    EXPECT_TRUE(loki.acceptedPushes()[1].values().isEmpty());
    EXPECT_TRUE(loki.acceptedPushes()[2].values().isEmpty());
    // A sender that goes with a push in flight ends that push instead of leaving it waiting.
    useSender(settings());
}

TEST_F(ServiceLogSenderTest, MissingAddressOrCredentialSwitchesShippingOffWithOneLine)
{
    struct Case
    {
        QString url, user, password;
        QString logged;
    };
    const Case cases[] = {
        {{},
         kUser,
         kPassword,
         "Отправка логов в loki выключена: не заданы настройки [log_shipping/url]"},
        {"http://127.0.0.1:1",
         {},
         kPassword,
         "Отправка логов в loki выключена: не заданы настройки [log_shipping/user]"},
        {"http://127.0.0.1:1",
         kUser,
         {},
         "Отправка логов в loki выключена: не заданы настройки [log_shipping/password]"},
        {{},
         {},
         {},
         "Отправка логов в loki выключена: не заданы настройки [log_shipping/url, "
         "log_shipping/user, log_shipping/password]"},
        {"ftp://user:secret@127.0.0.1", kUser, kPassword,
         "Отправка логов в loki выключена: настройка [log_shipping/url] не является адресом "
         "http(s)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        restart({c.url, c.user, c.password});
        logI("not kept");
        sender().init();
        sender().init();
        EXPECT_FALSE(sender().isEnabled());
        EXPECT_FALSE(sender().isPushPending());
        EXPECT_TRUE(sender().bufferedEvents().isEmpty());
        EXPECT_EQ(loggedMessages().filter("Отправка логов в loki выключена").size(), 1);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_FALSE(logged(kPassword));
        EXPECT_FALSE(logged("secret"));
    }
    EXPECT_TRUE(loki.pushes().isEmpty());
}

TEST(ServiceLogSenderSettingsTest, PushIntervalComesFromTheDeploymentOrIsFiveMinutes)
{
    struct Case
    {
        const char *interval;
        std::chrono::milliseconds expected;
    };
    const Case cases[] = {{nullptr, 300s}, {"5", 5s}, {"0", 300s}, {"soon", 300s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.interval ? c.interval : "absent");
        QHash<QString, QString> values{{"log_shipping/url", "http://127.0.0.1:3100"},
                                       {"log_shipping/user", "u"},
                                       {"log_shipping/password", "p"}};
        if (c.interval)
            values.insert("log_shipping/push_interval_seconds", c.interval);
        const auto settings =
            ServiceLogSender::settingsFrom(DeploymentSettings::fromValues(values));
        EXPECT_EQ(settings.pushInterval, c.expected);
        EXPECT_EQ(settings.url, "http://127.0.0.1:3100");
        EXPECT_EQ(settings.user, "u");
        EXPECT_EQ(settings.password, "p");
    }
}

TEST_F(ServiceLogSenderTest, StopPushesWhatWasLoggedSinceTheLastPushAndArmsNoTimer)
{
    sender().init();
    logI("pushed earlier");
    push();
    logI("last words");
    sender().pushBeforeStop();

    ASSERT_EQ(loki.acceptedPushes().size(), 2);
    const QStringList atStop = loki.acceptedPushes().back().messages();
    EXPECT_EQ(atStop.filter("] last words").size(), 1);
    EXPECT_TRUE(atStop.filter("] pushed earlier").isEmpty());
    EXPECT_FALSE(sender().isPushPending());
    EXPECT_FALSE(logged("Ошибка при отправке логов в loki"));
}

TEST_F(ServiceLogSenderTest, StopTakesOverAPushInFlightWithoutAnErrorOrANewTimer)
{
    sender().init();
    loki.hold(true);
    logI("before");
    auto inFlight = sender().sendLogs();
    ASSERT_TRUE(waitFor([&] { return loki.heldCount() == 1; }));
    logI("during");
    loki.hold(false);
    sender().pushBeforeStop();
    runToEnd(std::move(inFlight));

    ASSERT_EQ(loki.acceptedPushes().size(), 1);
    const QStringList atStop = loki.acceptedPushes().front().messages();
    EXPECT_EQ(atStop.filter("] before").size(), 1);
    EXPECT_EQ(atStop.filter("] during").size(), 1);
    EXPECT_FALSE(logged("Ошибка при отправке логов в loki"));
    EXPECT_FALSE(sender().isPushPending());
}

TEST_F(ServiceLogSenderTest, StopWaitsNoLongerThanItsBoundForAReceiverThatHoldsThePush)
{
    auto s = settings();
    s.stopPushBound = 50ms;
    // Only the bound can end the wait: the transfer itself would wait for an hour.
    s.requestTimeout = 1h;
    useSender(s);
    loki.hold(true);
    logI("never answered");
    // Should the bound not end the wait, the receiver answers after all and the test fails
    // below instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this] { loki.release(); });
    rescue.start(10s);
    sender().pushBeforeStop();

    // The receiver may not even have the push yet on a loaded machine: what tells is that no
    // answer came back before the stop went on.
    EXPECT_TRUE(loki.acceptedPushes().isEmpty()) << "the stop waited for the answer";
    EXPECT_TRUE(logged("[ServiceLogSender.onErrorLogSend] Ошибка при отправке логов в loki [Нет "
                       "ответа за 50 мс]"));
    EXPECT_FALSE(sender().isPushPending());
}

TEST_F(ServiceLogSenderTest, LongLinesPastTheBytesDropTheOldestAndOneNoticeIsPushedFirst)
{
    const QString longLine(16 * 1024, QLatin1Char('x'));
    qint64 mostHeld = 0;
    for (int i = 0; i < 300; ++i) {
        sender().addLog(eventAged(1min, QString::number(i) + longLine));
        mostHeld = std::max(mostHeld, sender().heldBytes());
    }
    EXPECT_LE(mostHeld, ServiceLogSender::kMaxBytes);
    const QStringList buffered = bufferedMessages();
    ASSERT_FALSE(buffered.isEmpty());
    EXPECT_TRUE(buffered.back().startsWith(QStringLiteral("299x")));
    ASSERT_TRUE(sender().dropNotice());
    const QString notice = sender().dropNotice()->message;
    EXPECT_EQ(notice, QStringLiteral("[ServiceLogSender.addLog] Старые события лога удалены сверх "
                                     "лимита памяти событий[%1] байт[")
                              .arg(300 - buffered.size()) +
                          notice.section(QStringLiteral("байт["), 1));

    push();
    const QStringList pushed = loki.acceptedPushes().back().messages();
    ASSERT_EQ(pushed.size(), buffered.size() + 1);
    EXPECT_EQ(pushed.front(), notice);
    EXPECT_EQ(pushed.mid(1), buffered);
    // Pushed once: the next push starts without it.
    EXPECT_FALSE(sender().dropNotice());
    EXPECT_EQ(sender().heldBytes(), 0);
}
