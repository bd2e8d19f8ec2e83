#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "support/design_test.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"

namespace {

// The design services the debug screen acts on are there; the switches are what is looked at.
class DebugSettingsTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->unregister<ServiceOrvelDebug>();
        registry->registerLazySingleton<ServiceOrvelDebug>(
            [] { return makeServiceOrvelDebug(std::chrono::milliseconds(0)); });
        CompactLogInterceptor::setSlowRequests({}, {});
    }
    void TearDown() override { CompactLogInterceptor::setSlowRequests({}, {}); }

    static ServiceOrvelDebug &debug() { return service<ServiceOrvelDebug>(); }
    static ToolsStorage &storage() { return service<ToolsStorage>(); }

    static QStringList fileLines()
    {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                   "/app_logs.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeAll(QString());
        return lines;
    }
    static QStringList cacheLines()
    {
        QStringList lines;
        for (const OutputEvent &event : service<LimitedConsoleOutput>().getCash())
            lines.append(event.text());
        return lines;
    }
};

} // namespace

TEST_F(DebugSettingsTest, DebugModeReadsOffUntilStartUpLiftsTheSuppression)
{
    storage().putBool(ServiceOrvelDebug::keyDebugEnabled, true);
    EXPECT_FALSE(debug().isDebugEnabled()) << "stored on, but start-up is not through";

    debug().setDebugSuppressed(false);
    EXPECT_TRUE(debug().isDebugEnabled());

    debug().setDebugEnabled(false);
    EXPECT_FALSE(debug().isDebugEnabled());
    EXPECT_EQ(storage().getString(ServiceOrvelDebug::keyDebugEnabled), "false");
}

TEST_F(DebugSettingsTest, CorruptStoredSwitchReadsOffWithOneLogLine)
{
    debug().setDebugSuppressed(false);
    storage().putString(ServiceOrvelDebug::keyDebugEnabled, "yes please");
    storage().putString(ServiceOrvelDebug::keyCachedLogsInFile, "{garbage");

    EXPECT_FALSE(debug().isDebugEnabled());
    EXPECT_FALSE(debug().isDebugEnabled());
    EXPECT_FALSE(debug().isSavedLogsInFile());

    const QStringList reports = loggedMessages().filter("Неверное значение настройки");
    ASSERT_EQ(reports.size(), 2) << qPrintable(reports.join('\n'));
    EXPECT_TRUE(reports[0].contains("ServiceOrvelDebug.keyDebugEnabled"));
    EXPECT_TRUE(reports[1].contains("ServiceDebug.keyCachedLogsInFile"));
}

struct SlowCase
{
    const char *name;
    bool on;
    const char *url;
    const char *ms;
    const char *activeUrl;
    int activeMs;
};

class SlowRequestsTest : public DebugSettingsTest, public ::testing::WithParamInterface<SlowCase>
{};

TEST_P(SlowRequestsTest, StoredValuesBecomeTheActiveSlowDown)
{
    const SlowCase &c = GetParam();
    debug().setSlowRequestsUrl(c.url);
    debug().setSlowRequestsMs(c.ms);
    debug().setSlowRequests(c.on);

    EXPECT_EQ(CompactLogInterceptor::slowRequestFragment(), c.activeUrl);
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelay(), std::chrono::milliseconds(c.activeMs));
    EXPECT_EQ(debug().getSlowRequestsMs(), c.ms) << "kept as typed";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowRequestsTest,
                         ::testing::Values(SlowCase{"on", true, "tasks", "1500", "tasks", 1500},
                                           SlowCase{"not_a_number", true, "tasks", "abc", "", 0},
                                           SlowCase{"zero", true, "tasks", "0", "", 0},
                                           SlowCase{"negative", true, "tasks", "-300", "", 0},
                                           SlowCase{"decimal_only", true, "tasks", "1.5", "", 0},
                                           SlowCase{"switch_off", false, "tasks", "1500", "", 0},
                                           SlowCase{"no_url", true, "", "1500", "", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DebugSettingsTest, StoredSlowDownWaitsForAChangeAfterARestart)
{
    storage().putBool(ServiceOrvelDebug::keySlowRequests, true);
    storage().putString(ServiceOrvelDebug::keySlowRequestsUrl, "tasks");
    storage().putString(ServiceOrvelDebug::keySlowRequestsMs, "1500");

    EXPECT_TRUE(debug().isSlowRequests());
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelay(), std::chrono::milliseconds(0));

    debug().setSlowRequestsMs("2000");
    EXPECT_EQ(CompactLogInterceptor::slowRequestFragment(), "tasks");
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelay(), std::chrono::milliseconds(2000));
}

TEST_F(DebugSettingsTest, LogFileSwitchReplaysEveryCachedLineOnceAndKeepsLogging)
{
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  "/app_logs.txt");
    for (const char *text : {"line one", "line two", "line three"})
        logI(text);

    runToEnd(debug().switchSavedLogsInFile());
    EXPECT_TRUE(debug().isSavedLogsInFile());
    ASSERT_TRUE(registry->isRegistered<LimitedFileOutput>());
    logI("after the switch");

    const QStringList file = fileLines();
    const QStringList cache = cacheLines();
    for (const char *text : {"line one", "line two", "line three", "after the switch"}) {
        EXPECT_EQ(file.filter(QString(text)).size(), 1) << text << "\n"
                                                        << qPrintable(file.join('\n'));
        EXPECT_EQ(cache.filter(QString(text)).size(), 1) << text;
    }
    EXPECT_LT(file.indexOf(QRegularExpression(".*line one$")),
              file.indexOf(QRegularExpression(".*line three$")))
        << "replayed oldest first";

    runToEnd(debug().switchSavedLogsInFile());
    EXPECT_FALSE(debug().isSavedLogsInFile());
    EXPECT_FALSE(registry->isRegistered<LimitedFileOutput>());
    logI("file off");
    EXPECT_EQ(fileLines().filter("file off").size(), 0);
    EXPECT_EQ(cacheLines().filter("line two").size(), 1) << "the cache survives the switch back";
}

TEST_F(DebugSettingsTest, OverlayBringsTheLoggerInLineWithTheStoredSwitchAfterTheFrame)
{
    storage().putBool(ServiceOrvelDebug::keyCachedLogsInFile, true);
    debug().overlayBuilt();
    EXPECT_FALSE(registry->isRegistered<LimitedFileOutput>()) << "not before the frame ends";
    ASSERT_TRUE(waitFor([&] { return registry->isRegistered<LimitedFileOutput>(); }));
}
