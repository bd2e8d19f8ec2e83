#include "design_test.h"

#include <QDir>
#include <QFile>

#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_base_url.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_display_scale.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "configs/config_product.h"
#include "support/fixtures.h"

QCoro::Task<std::optional<QString>> FakeCredentialStore::read(QString key)
{
    const auto it = secrets.constFind(key);
    // A missing key gives nullopt, which stays distinct from a stored empty string.
    co_return it == secrets.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> FakeCredentialStore::write(QString key, QString value)
{
    secrets.insert(key, value);
    // The co_return makes this a coroutine; without it the function would have to build and return
    // a Task itself.
    co_return;
}

QCoro::Task<> FakeCredentialStore::remove(QString key)
{
    secrets.remove(key);
    co_return;
}

// The callbacks hold a pointer to this object, so it must stay in place and outlive every copy of
// the engine.
FontsLoader::Engine FakeFontEngine::engine()
{
    FontsLoader::Engine engine;
    engine.add = [this](const QByteArray &bytes) {
        // Noted before the lookup, so bytes with no prepared families are recorded too; they
        // answer an empty list.
        added.append(bytes);
        return familiesByBytes.value(bytes);
    };
    engine.substitute = [this](const QString &family, const QStringList &substitutes) {
        substitutions.append({family, substitutes});
    };
    engine.setDefaultFamily = [this](const QString &family) { defaultFamily = family; };
    return engine;
}

void DesignTest::SetUp()
{
    RegistryTest::SetUp();
    assetRoot = tempDir.filePath(QStringLiteral("bundle"));
    writeAsset(QStringLiteral("assets/FontManifest.json"),
               R"([{"family": "PT Sans", "fonts": [{"asset": "packaged_fonts/a.ttf"}]}])");
    // The content has to equal the key entered in familiesByBytes below, as the fake engine knows
    // a font only by its exact bytes.
    writeAsset(QStringLiteral("packaged_fonts/a.ttf"), "packaged-font");
    fonts.familiesByBytes.insert("packaged-font", {QStringLiteral("PT Sans")});

    Registry &r = *registry;
    r.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({
        {QStringLiteral("config_backend/url"),
         QStringLiteral("https://config.example.test/api/v01/config-app/0000/")},
        {QStringLiteral("config_backend/secret"), QStringLiteral("Api-Key built-in-secret")},
        {QStringLiteral("config_backend/dev_base_url"), QStringLiteral("https://dev.example.test")},
    })));
    credentials = std::make_shared<FakeCredentialStore>();
    // The store registered so far gives way to the fake, and the fixture keeps its own pointer so
    // tests can seed and read the secrets.
    r.unregister<ToolsCredentialStore>();
    r.registerSingleton<ToolsCredentialStore>(credentials);
    // assetRoot is read when the factory runs, not at this point.
    r.registerLazySingleton<AppAssets>([this] { return std::make_shared<AppAssets>(assetRoot); });
    r.registerLazySingleton<Translate>([] { return makeTranslate(QStringLiteral("ru")); });
    r.registerLazySingleton<ServiceOrvelBuildConfig>(&makeServiceOrvelBuildConfig);
    r.registerLazySingleton<ServiceOrvelDesign>([] { return makeServiceOrvelDesign(); });
    r.registerLazySingleton<ServiceOrvelBaseUrl>(
        [] { return std::make_shared<ServiceOrvelBaseUrl>(); });
    // Every main view carries the debug overlay.
    r.registerLazySingleton<ServiceOrvelDebug>([] { return makeServiceOrvelDebug(); });
    r.registerLazySingleton<ServiceAssets>([this] { return makeServiceAssets(fonts.engine()); });
    r.registerLazySingleton<ServiceDisplayScale>(
        [] { return std::make_shared<ServiceDisplayScale>(); });
}

void DesignTest::writeAsset(const QString &key, const QByteArray &content)
{
    const QString path = QDir(assetRoot).filePath(key);
    // Keys may contain directories, which are created as needed. Writing the same key again
    // replaces the earlier content.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion leaves only this function; the caller carries on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void DesignTest::copyPackagedIcons()
{
    const QDir icons(sourcePath(QStringLiteral("assets/icons")));
    const QStringList names = icons.entryList(QDir::Files);
    // Without this check a wrong source path would copy nothing and the test would go on without
    // its icons.
    ASSERT_FALSE(names.isEmpty()) << icons.path().toStdString();
    for (const QString &name : names) {
        QFile file(icons.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        writeAsset(QStringLiteral("assets/icons/") + name, file.readAll());
    }
}

QByteArray DesignTest::fixture(const QString &name)
{
    QFile file(sourcePath(QStringLiteral("tests/fixtures/design/") + name));
    // ASSERT macros need a function returning void, so a missing file is reported by an exception.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}

void DesignTest::setBuildDesign(const QByteArray &designJson)
{
    // The whole build configuration is replaced: apart from the design, every field returns to its
    // default. Malformed JSON throws from parse().
    BuildConfig config;
    config.generalConfig.designConfig =
        DesignConfig::fromJson(nlohmann::ordered_json::parse(designJson.toStdString()));
    service<ServiceOrvelBuildConfig>().setBuildConfig(config);
}

// SetUp does not call this, so a test of an order view must do so before anything asks for these
// services.
void DesignTest::registerOrderServices()
{
    registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    registry->registerLazySingleton<ToolsMapperDecimal>(
        [] { return std::make_shared<ToolsMapperDecimal>(); });
    registry->registerLazySingleton<ToolsMapper>([] { return std::make_shared<ToolsMapper>(); });
}
