/*
 * Initialises the translation, build configuration and asset services over the shipped resources,
 * then checks the outcome in those services and in Qt's font database. The fixture swaps two
 * registrations for the real ones, a coroutine runs the three initialisations in turn, and the
 * test waits for its flag.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include "app/app_assets.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_assets.h"
#include "support/design_test.h"

namespace {

// Start-up steps 12 to 14 over the resources the application ships, with the real text engine.
class PackagedStartupTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Any earlier registration is dropped before the real one goes in. Both are lazy, so the
        // objects are made when first asked for.
        registry->unregister<AppAssets>();
        registry->registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
        registry->unregister<ServiceAssets>();
        registry->registerLazySingleton<ServiceAssets>([] { return makeServiceAssets(); });
    }
};

// The flag is set after the last step, so a step that throws or hangs leaves it false. It is held
// by reference and must outlive the coroutine.
QCoro::Task<> startUp(bool &done)
{
    co_await service<Translate>().init();
    co_await service<ServiceOrvelBuildConfig>().init();
    co_await service<ServiceAssets>().init();
    done = true;
}

} // namespace

TEST_F(PackagedStartupTest, ShippedConfigurationFontsAndAssetsLoad)
{
    bool done = false;
    auto task = startUp(done);
    ASSERT_TRUE(waitFor([&] { return done; }));

    EXPECT_TRUE(logged(QStringLiteral("[ServiceOrvelBuildConfig.initFromFile] завершен")));
    EXPECT_TRUE(service<ServiceOrvelDesign>().isBasic());
    auto &assets = service<ServiceAssets>();
    // EXPECT instead of ASSERT lets one run list all missing names.
    for (const QString &name :
         {QStringLiteral("icon_settings"), QStringLiteral("icon_close"),
          QStringLiteral("icon_promo_done"), QStringLiteral("image_profile_male"),
          QStringLiteral("image_dish_stub"), QStringLiteral("image_promo_modern")})
        EXPECT_TRUE(assets.isAssetExists(name)) << name.toStdString();

    // The packaged face is the default font and stands in for the styles' fallback family.
    EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("PT Sans"));
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("PT Sans Narrow")));
    // QFont keeps the family it was asked for; QFontInfo tells which one was really matched.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Pragmatica"))).family(), QStringLiteral("PT Sans"));
}
