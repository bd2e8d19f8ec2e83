#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <qcoro/qcorotask.h>

#include "app/libs/orvel_core/models/build_config.h"
#include "app/libs/orvel_core/tools/fonts_loader.h"

class AppAssets;
class ErrorReporter;
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;

// Preloads the packaged assets the installation lists in "assets/build_assets.json" and the
// design's preloader image, remembers which of them exist, and starts the font registration.
class ServiceAssets : public QObject
{
    Q_OBJECT
    // The promotion picture of the active style, as an address QML can load.
    Q_PROPERTY(QString designedAsset READ designedAssetUrl NOTIFY designedAssetChanged)

public:
    // `reporter` hears of an unreadable asset list.
    ServiceAssets(const AppAssets &assets, const ServiceOrvelDesign &design,
                  const ServiceOrvelBuildConfig &builds, ErrorReporter &reporter,
                  FontsLoader fontsLoader);

    QCoro::Task<> init();
    bool isInitialized() const { return m_isInitialized; }
    // By asset path, or by its name in "assets/build_assets.json"; false when never loaded.
    Q_INVOKABLE bool isAssetExists(const QString &name) const;
    // "assets/<style>/image_promo.png" of the active style.
    QString designedAsset() const;
    QString designedAssetUrl() const;
    // The address of a packaged asset for QML ("assets/icons/close.32.svg" -> qrc URL).
    Q_INVOKABLE QString assetUrl(const QString &key) const;
    // The address of an image a design key names ("dishPlaceholder"...): from the configuration
    // backend while its configuration is in use, else the packaged image of that name.
    Q_INVOKABLE QString designImage(const QString &value) const;

Q_SIGNALS:
    void designedAssetChanged();

private:
    std::optional<QByteArray> _loadAsset(const QString &path);

    const AppAssets &m_assets;
    const ServiceOrvelDesign &m_design;
    const ServiceOrvelBuildConfig &m_builds;
    ErrorReporter &m_reporter;

    QHash<QString, bool> m_assetStates;
    QHash<QString, QString> m_assetPaths;
    bool m_isInitialized = false;
    std::optional<BuildConfig> m_buildConfig;
    FontsLoader m_fontsLoader;
};
