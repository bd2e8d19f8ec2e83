#include <gtest/gtest.h>

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>

#include "app/app_assets.h"
#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "support/design_test.h"
#include "support/loopback_nam.h"
#include "support/run_to_end.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"

namespace {

using Json = nlohmann::ordered_json;

// The debug screen's configuration load against a loopback configuration backend.
class DebugConfigLoadTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->unregister<QNetworkAccessManager>();
        registry->registerSingleton<QNetworkAccessManager>(std::make_shared<LoopbackNam>());
        server.route(QStringLiteral("/config"), [this](const QHttpServerRequest &) {
            return QHttpServerResponse(QByteArray("application/json"), responseBody, status);
        });
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        flushes.emplace(&service<ToolsFlushbar>(), &ToolsFlushbar::showRequested);
        builds().setBuildConfig(BuildConfig::fromJson(
            Json::parse(R"({"general_config": {"config": {"preset": "modern"}}})")));
    }

    static ServiceOrvelBuildConfig &builds() { return service<ServiceOrvelBuildConfig>(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/config").arg(port); }

    QHttpServer server;
    quint16 port = 0;
    QByteArray responseBody = R"({"general_config": {"config": {"preset": "classic"}}})";
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    std::optional<QSignalSpy> flushes;
};

} // namespace

TEST_F(DebugConfigLoadTest, LoadedConfigurationIsInForceAndItsSourceRemembered)
{
    const bool loaded =
        runToEnd(service<ServiceOrvelDebug>().loadBuildConfig(url(), "Api-Key s3cr3t"));

    EXPECT_TRUE(loaded);
    EXPECT_TRUE(service<ServiceOrvelDesign>().isClassic());
    EXPECT_TRUE(builds().useBackEndConfig());
    EXPECT_EQ(builds().debugUrl(), url());
    EXPECT_EQ(builds().storedDebugUrl(), url());
    EXPECT_EQ(credentials->secrets.value(ServiceOrvelBuildConfig::keyDebugSecret),
              "Api-Key s3cr3t");
    EXPECT_FALSE(service<ToolsStorage>()
                     .getStringNullable(ServiceOrvelBuildConfig::keyDebugSecret)
                     .has_value())
        << "never in the plain settings";
    ASSERT_FALSE(flushes->isEmpty());
    EXPECT_EQ(flushes->last().at(0).toString(), "Конфиг обновлен");
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains("s3cr3t")) << qPrintable(line);

    // The built-in configuration is in force at once, and every screen hears of it.
    writeAsset(AppAssets::buildConfig, R"({"general_config": {"config": {"preset": "basic"}}})");
    int designUpdates = 0;
    EventBusSubscription updates(service<ToolsEventBus>().subscribe<EventDesignUpdate>(
        [&](const EventDesignUpdate &) { ++designUpdates; }));
    runToEnd(service<ServiceOrvelDebug>().useBuiltInConfig());
    EXPECT_TRUE(service<ServiceOrvelDesign>().isBasic());
    EXPECT_EQ(designUpdates, 1);
    EXPECT_FALSE(builds().useBackEndConfig());
    EXPECT_TRUE(builds().storedDebugUrl().isEmpty());
    EXPECT_FALSE(credentials->secrets.contains(ServiceOrvelBuildConfig::keyDebugSecret));
}

TEST_F(DebugConfigLoadTest, FailedLoadKeepsTheConfigurationAndStoresNothing)
{
    for (const auto &[name, target] :
         {std::pair{"server error", url()},
          std::pair{"unreachable", QStringLiteral("http://127.0.0.1:1/config")}}) {
        status = QHttpServerResponder::StatusCode::InternalServerError;
        flushes->clear();
        const bool loaded =
            runToEnd(service<ServiceOrvelDebug>().loadBuildConfig(target, "Api-Key s3cr3t"));

        EXPECT_FALSE(loaded) << name;
        EXPECT_TRUE(service<ServiceOrvelDesign>().isModern()) << name;
        EXPECT_FALSE(builds().useBackEndConfig()) << name;
        EXPECT_TRUE(builds().storedDebugUrl().isEmpty()) << name;
        EXPECT_TRUE(credentials->secrets.isEmpty()) << name;
        ASSERT_EQ(flushes->size(), 1) << name;
        EXPECT_EQ((*flushes)[0].at(0).toString(),
                  "Не удалось обновить build config. Ошибка в логах");
        EXPECT_FALSE(service<ToolsProgressIndicator>().isShown()) << name;
    }
    EXPECT_EQ(loggedMessages().filter("Failed update build config").size(), 2);
}
