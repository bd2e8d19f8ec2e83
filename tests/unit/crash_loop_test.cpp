#include <gtest/gtest.h>
#include <memory>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/di.h"
#include "app/services/crash_loop_rule.h"
#include "app/services/service_app_context.h"
#include "app/services/service_crash_loop.h"
#include "configs/config_product.h"
#include "support/fixtures.h"
#include "support/json/json_parser.h"
#include "support/manual_clock.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

using namespace std::chrono_literals;

const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 0));

TEST(CrashLoopRuleTest, ThreeUncleanEndsWithinThirtyMinutesMeanSafeMode)
{
    const struct
    {
        const char *name;
        QList<int> minutesAgo;
        bool safeMode;
        qsizetype recent;
    } cases[] = {
        {"none", {}, false, 0},
        {"two recent", {1, 2}, false, 2},
        {"three recent", {29, 10, 0}, true, 3},
        {"one just out of the window", {30, 10, 0}, false, 2},
        {"many old, two recent", {90, 60, 45, 31, 5, 1}, false, 2},
        // A clock set back leaves ends "in the future": they say nothing about now.
        {"ends after now", {-5, -1, 0}, false, 1},
    };
    for (const auto &c : cases) {
        QList<QDateTime> ends;
        for (int minutes : c.minutesAgo)
            ends.append(kNow.addSecs(-60 * minutes));
        EXPECT_EQ(CrashLoopRule::isSafeMode(ends, kNow), c.safeMode) << c.name;
        EXPECT_EQ(CrashLoopRule::recent(ends, kNow).size(), c.recent) << c.name;
    }
}

class ServiceCrashLoopTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        clock = &ManualClock::install();
        clock->set(kNow);
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    }

    // One start of the program; the caller ends it cleanly (onDispose) or drops it (a crash,
    // a watchdog abort, a kill: nothing runs at the end).
    static std::unique_ptr<ServiceCrashLoop> start()
    {
        auto run = std::make_unique<ServiceCrashLoop>(service<ToolsStorage>(), service<Clock>(),
                                                      service<ToolsEventBus>(),
                                                      service<ServiceAppContext>());
        run->init();
        return run;
    }

    ManualClock *clock = nullptr;
};

} // namespace

TEST_F(ServiceCrashLoopTest, TheThirdUncleanEndWithinHalfAnHourStartsSafeMode)
{
    for (int run = 0; run < 3; ++run) {
        const auto crashed = start();
        EXPECT_FALSE(crashed->isSafeMode()) << run;
        EXPECT_EQ(crashed->uncleanEnds(), run);
        clock->advance(5min);
    }
    const auto next = start();
    EXPECT_TRUE(next->isSafeMode());
    EXPECT_EQ(next->uncleanEnds(), 3);
    EXPECT_TRUE(logged("App: безопасный режим аварийныхЗавершенийЗа30мин[3]"));
}

TEST_F(ServiceCrashLoopTest, TheStartIsOnDiskBeforeTheProgramCanCrashAgain)
{
    const auto crashed = start();
    clock->advance(1min);
    const auto next = start();
    ASSERT_EQ(next->uncleanEnds(), 1);
    // No event-loop turn has passed: a crash now must still find this start counted. Opening
    // a second settings object on the file would itself write out what is pending, so a copy of
    // the file shows what the disk holds.
    const QString copy = tempDir.filePath("on-disk.ini");
    ASSERT_TRUE(QFile::copy(tempDir.filePath("prefs.ini"), copy));
    QSettings onDisk(copy, QSettings::IniFormat);
    EXPECT_TRUE(onDisk.value(ServiceCrashLoop::keyRunning).toBool());
    EXPECT_EQ(
        QJsonDocument::fromJson(onDisk.value(ServiceCrashLoop::keyUncleanEnds).toString().toUtf8())
            .array()
            .size(),
        1);
}

TEST_F(ServiceCrashLoopTest, CleanStopsAndSpreadOutCrashesDoNotCount)
{
    for (int run = 0; run < 4; ++run) {
        const auto stopped = start();
        EXPECT_EQ(stopped->uncleanEnds(), 0);
        stopped->onDispose();
        clock->advance(1min);
    }
    // Unclean, but twenty minutes apart: never three in one half hour.
    for (int run = 0; run < 4; ++run) {
        const auto crashed = start();
        EXPECT_FALSE(crashed->isSafeMode()) << run;
        clock->advance(20min);
    }
    const auto later = start();
    EXPECT_FALSE(later->isSafeMode());
    EXPECT_EQ(later->uncleanEnds(), 2);
    later->onDispose();
    // Safe mode ends at the first start after the window has emptied.
    EXPECT_FALSE(service<ToolsStorage>().getBool(ServiceCrashLoop::keyRunning));
}

TEST_F(ServiceCrashLoopTest, SafeModeShowsTheLastContextThatReachedTheDisplay)
{
    const AppContext presented = AppContext::fromJson(fixtureJson("app_context.json"));
    const auto first = start();
    service<ServiceAppContext>().setContext(presented);
    first->onFramePresented();
    // A context that never reached the display (it may be what breaks the screen).
    service<ServiceAppContext>().setContext(
        AppContext::fromJson(patched(fixtureJson("app_context.json"), "/terminalId",
                                     nlohmann::ordered_json("never-presented"))));
    first->onDispose();
    // Three starts that crash before their first frame.
    for (int run = 0; run < 3; ++run) {
        clock->advance(1min);
        start();
    }
    service<ServiceAppContext>().clear();
    clock->advance(1min);
    const auto safe = start();
    ASSERT_TRUE(safe->isSafeMode());
    safe->restoreLastGoodContext();
    EXPECT_TRUE(safe->restoredContext());
    ASSERT_TRUE(service<ServiceAppContext>().payload().has_value());
    // All of it but the guest's client record, which is not kept.
    nlohmann::ordered_json expected = presented.toJson();
    ASSERT_TRUE(expected["order"].contains("client"));
    expected["order"].erase("client");
    EXPECT_EQ(service<ServiceAppContext>().payload()->toJson(), expected);
}

// An old context is likely a past guest's order, and one a run died under may be what kills the
// screen: safe mode then starts from the idle screen.
TEST_F(ServiceCrashLoopTest, SafeModeStartsIdleUnlessTheContextIsRecentAndNoRunDiedUnderIt)
{
    const struct
    {
        const char *name;
        std::chrono::minutes presentedAgo;
        bool runThatShowedItCrashed;
        bool shown;
        const char *reason;
    } cases[] = {
        {"four minutes, shown by a run that stopped cleanly", 4min, false, true, ""},
        {"exactly ten minutes", 10min, false, true, ""},
        {"eleven minutes", 11min, false, false, "причина[устарел]"},
        {"hours", 5h, false, false, "причина[устарел]"},
        {"the run that showed it crashed", 4min, true, false,
         "причина[аварийное завершение при нём]"},
        {"a run showing it crashed, long ago", 5h, true, false,
         "причина[аварийное завершение при нём]"},
    };
    const AppContext presented = AppContext::fromJson(fixtureJson("app_context.json"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ToolsStorage &storage = service<ToolsStorage>();
        for (const QString &key :
             {ServiceCrashLoop::keyRunning, ServiceCrashLoop::keyUncleanEnds,
              ServiceCrashLoop::keyLastGoodContext, ServiceCrashLoop::keyLastGoodContextAt,
              ServiceCrashLoop::keyLastGoodContextOfRun,
              ServiceCrashLoop::keyLastGoodContextEndedUnclean})
            storage.remove(key);
        service<ServiceAppContext>().clear();
        clock->set(kNow);

        const auto shower = start();
        service<ServiceAppContext>().setContext(presented);
        shower->onFramePresented();
        if (!c.runThatShowedItCrashed)
            shower->onDispose();
        service<ServiceAppContext>().clear();
        // Starts that crash before their first frame, a minute apart, up to the safe one.
        const int crashingStarts = c.runThatShowedItCrashed ? 2 : 3;
        clock->set(kNow.addSecs(60 * (c.presentedAgo.count() - crashingStarts)));
        for (int run = 0; run < crashingStarts; ++run) {
            start();
            clock->advance(1min);
        }
        const auto safe = start();
        ASSERT_TRUE(safe->isSafeMode());
        safe->restoreLastGoodContext();
        EXPECT_EQ(safe->restoredContext(), c.shown);
        EXPECT_EQ(service<ServiceAppContext>().payload().has_value(), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(logged(QStringLiteral("App: безопасный режим, последний контекст не "
                                              "показан ") +
                               QString::fromUtf8(c.reason)));
        }
    }
}

// The log ships to the maker's store: it says that the last order was kept, not whose it was.
TEST_F(ServiceCrashLoopTest, TheKeptContextHoldsNoGuestsDataInTheLogOrTheSettingsFile)
{
    const auto first = start();
    service<ServiceAppContext>().setContext(AppContext::fromJson(
        {{"orderOpened", true},
         {"order",
          {{"client", {{"name", "Снежана"}, {"phoneNumber", "+7 916 555-01-42"}}},
           {"status", "New"}}}}));
    first->onFramePresented();
    first->onDispose();
    service<ToolsStorage>().sync();
    const QString logged = loggedMessages().join('\n');
    EXPECT_TRUE(logged.contains("putString[ServiceCrashLoop.keyLastGoodContext]"))
        << qPrintable(logged);
    QFile file(tempDir.filePath("prefs.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString settingsFile = QString::fromUtf8(file.readAll());
    for (const QString &where : {logged, settingsFile}) {
        EXPECT_FALSE(where.contains("Снежана")) << qPrintable(where);
        EXPECT_FALSE(where.contains("555-01-42")) << qPrintable(where);
    }

    // The order itself is kept for safe mode.
    const nlohmann::ordered_json kept = JsonParser::parse(
        service<ToolsStorage>().getString(ServiceCrashLoop::keyLastGoodContext).toStdString());
    EXPECT_EQ(kept["order"].value("status", ""), "New");
    EXPECT_FALSE(kept["order"].contains("client"));
}

TEST_F(ServiceCrashLoopTest, OutsideSafeModeNoContextIsRestored)
{
    const auto first = start();
    service<ServiceAppContext>().setContext(AppContext::fromJson(fixtureJson("app_context.json")));
    first->onFramePresented();
    first->onDispose();
    service<ServiceAppContext>().clear();
    const auto next = start();
    next->restoreLastGoodContext();
    EXPECT_FALSE(next->restoredContext());
    EXPECT_FALSE(service<ServiceAppContext>().payload().has_value());
}

TEST_F(ServiceCrashLoopTest, ContextsPresentedInQuickSuccessionAreWrittenOncePerSpacing)
{
    using namespace std::chrono_literals;
    const auto context = [](const char *terminal) {
        return AppContext::fromJson(patched(fixtureJson("app_context.json"), "/terminalId",
                                            nlohmann::ordered_json(terminal)));
    };
    const auto stored = [] {
        const QString text =
            service<ToolsStorage>().getString(ServiceCrashLoop::keyLastGoodContext);
        return text.isEmpty() ? std::string()
                              : JsonParser::parse(text.toStdString()).value("terminalId", "");
    };
    const auto present = [&](ServiceCrashLoop &run, const char *terminal) {
        service<ServiceAppContext>().setContext(context(terminal));
        run.onFramePresented();
    };
    auto run = std::make_unique<ServiceCrashLoop>(service<ToolsStorage>(), service<Clock>(),
                                                  service<ToolsEventBus>(),
                                                  service<ServiceAppContext>(), 50ms);
    run->init();

    present(*run, "first");
    EXPECT_EQ(stored(), "first");
    present(*run, "second");
    EXPECT_EQ(stored(), "first");
    // Applied but not yet on screen when the spacing ends: the second is the good one.
    service<ServiceAppContext>().setContext(context("third"));
    EXPECT_TRUE(waitFor([&] { return stored() == "second"; }, 2s));
    QTest::qWait(100);
    EXPECT_EQ(stored(), "second");

    // Once the spacing has passed, the next presented context is written at once.
    run->onFramePresented();
    EXPECT_EQ(stored(), "third");
    // A clean stop writes what the spacing still held back.
    present(*run, "fourth");
    run->onDispose();
    EXPECT_EQ(stored(), "fourth");
}

// The clean stop is written while the registry disposes its services, newest first: the storage
// and the clock it writes with are still there, as the start-up wires them.
TEST(ServiceCrashLoopStopTest, TheCleanStopIsWrittenWhileTheRegistryDisposesTheServices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        ScopedRegistry registry;
        registry->registerSingleton<Config>(
            std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({})));
        setupDI();
        registry->unregister<ToolsStorage>();
        registry->registerLazySingleton<ToolsStorage>(
            [path] { return std::make_shared<ToolsStorage>(path); });
        service<ServiceCrashLoop>().init();
        ASSERT_TRUE(ToolsStorage(path).getBool(ServiceCrashLoop::keyRunning, false));
        EXPECT_NO_THROW(registry->reset());
    }
    EXPECT_FALSE(ToolsStorage(path).getBool(ServiceCrashLoop::keyRunning, false))
        << "the next start would count this run as a crash";
}
