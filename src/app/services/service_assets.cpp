/*
 * Reads the packaged asset list once, tries to load each file and keeps only whether that worked.
 * m_assetPaths maps a listed name to its path and m_assetStates maps a path to the outcome, so
 * isAssetExists() can answer for either. init() has to run first; before it, both maps are empty
 * and the answer is false. Picture addresses do not depend on it: they are worked out on request
 * from the active design, the packaged assets and the build configuration.
 */
#include "service_assets.h"

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

ServiceAssets::ServiceAssets(const AppAssets &assets, const ServiceOrvelDesign &design,
                             const ServiceOrvelBuildConfig &builds, ErrorReporter &reporter,
                             FontsLoader fontsLoader)
    : m_assets(assets)
    , m_design(design)
    , m_builds(builds)
    , m_reporter(reporter)
    , m_fontsLoader(std::move(fontsLoader))
{
    // QML re-reads the `designedAsset` property on this signal, so a change of design is passed
    // straight on.
    connect(&design, &ServiceOrvelDesign::designChanged, this,
            &ServiceAssets::designedAssetChanged);
}

QCoro::Task<> ServiceAssets::init()
{
    if (m_isInitialized) {
        logT(QStringLiteral("Skip - already init"));
        co_return;
    }
    // Set before the work starts, so a later call is skipped even if the list could not be read.
    m_isInitialized = true;
    try {
        const QString text = m_assets.readText(AppAssets::buildAssets);
        if (!text.trimmed().isEmpty()) {
            const auto json = nlohmann::ordered_json::parse(text.toStdString());
            DesignJson::requireObject(json, "build_assets");
            // The whole list is read before the first file is loaded. If an entry is malformed,
            // the names before it stay in m_assetPaths without a state, and isAssetExists()
            // answers false for them.
            for (const auto &[name, path] : json.items())
                m_assetPaths.insert(QString::fromStdString(name),
                                    DesignJson::text(path, name.c_str()));
            for (const QString &path : std::as_const(m_assetPaths))
                _loadAsset(path);
        }
    } catch (const std::exception &e) {
        logE(QStringLiteral("Failed load assets"), e);
        m_reporter.captureException(e);
    }

    m_buildConfig = m_builds.hasBuildConfig() ? m_builds.getBuildConfig() : BuildConfig();
    const QString preloader =
        m_buildConfig->generalConfig.designConfig.preloaderFile.value_or(QString());
    // Takes the part after the last slash: "a/b/logo.png" gives "logo.png", and a name without a
    // slash is kept whole. A missing value or one ending in a slash gives an empty name, and
    // nothing is loaded.
    const QString preloaderName = preloader.section(QLatin1Char('/'), -1);
    if (!preloaderName.isEmpty())
        _loadAsset(AppAssets::imagesPrefix + preloaderName);

    // Has its own handler, so a failure with the packaged fonts does not keep loadFonts() from
    // being started.
    try {
        m_fontsLoader.registerPackagedFonts();
    } catch (const std::exception &e) {
        logE(QStringLiteral("Failed register packaged fonts"), e);
    }
    // Not awaited: init() finishes while fonts may still be loading. The configuration sits in a
    // member, so it outlives this call.
    launch(m_fontsLoader.loadFonts(*m_buildConfig));
}

std::optional<QByteArray> ServiceAssets::_loadAsset(const QString &path)
{
    logI(QStringLiteral("Попытка загрузить файл: ") + path);
    auto bytes = m_assets.readBytes(path);
    // A failed load is recorded as well, as false; loading the same path again overwrites the
    // earlier outcome.
    m_assetStates.insert(path, bytes.has_value());
    if (bytes)
        logI(QStringLiteral("Файл %1 успешно загружен").arg(path));
    else
        logI(QStringLiteral("Ошибка при загрузке файла: %1. Файл не существует или недоступен.")
                 .arg(path));
    return bytes;
}

bool ServiceAssets::isAssetExists(const QString &name) const
{
    // The argument is tried as a path first and only then as a listed name, which leads to its
    // path and from there to the state.
    if (const auto it = m_assetStates.constFind(name); it != m_assetStates.cend())
        return *it;
    if (const auto path = m_assetPaths.constFind(name); path != m_assetPaths.cend())
        return m_assetStates.value(*path, false);
    return false;
}

QString ServiceAssets::designedAsset() const
{
    // The three lambdas accept the same arguments, so their order alone ties a picture to a style:
    // basic, classic, modern.
    return m_design.configSwitch(
        [](const auto &) { return QStringLiteral("assets/basic/image_promo.png"); },
        [](const auto &) { return QStringLiteral("assets/classic/image_promo.png"); },
        [](const auto &) { return QStringLiteral("assets/modern/image_promo.png"); });
}

QString ServiceAssets::designedAssetUrl() const
{
    return assetUrl(designedAsset());
}

QString ServiceAssets::assetUrl(const QString &key) const
{
    return m_assets.url(key);
}

QString ServiceAssets::designImage(const QString &value) const
{
    return m_builds.designImage(value);
}
