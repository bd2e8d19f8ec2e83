#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include "app/libs/orvel_core/models/build_config.h"

class AppAssets;
class DeploymentSettings;
class QNetworkAccessManager;
class ToolsCredentialStore;
class ToolsStorage;

// Owns the build configuration in force: the packaged "assets/build_config.json" in release
// mode, or, on the debug path, one fetched from the configuration backend (with a built-in test
// configuration when that fails). Every change is announced, and the design follows it.
class ServiceOrvelBuildConfig : public QObject
{
    Q_OBJECT

public:
    // Where the debug screen remembers its last successful load; the secret in the credential
    // store.
    static inline const QString keyDebugUrl = QStringLiteral("ServiceOrvelAdapter.keyDebugUrl");
    static inline const QString keyDebugSecret =
        QStringLiteral("ServiceOrvelAdapter.keyDebugSecret");
    static constexpr std::chrono::milliseconds kFetchTimeout{30000};

    // The debug URL and secret start from the deployment settings; the debug screen's source is
    // remembered in `storage` and `credentials`.
    ServiceOrvelBuildConfig(const AppAssets &assets, QNetworkAccessManager &network,
                            const DeploymentSettings &deployment, ToolsStorage &storage,
                            ToolsCredentialStore &credentials);

    QCoro::Task<> init();
    QCoro::Task<bool> initFromFile();
    QCoro::Task<> initDev();
    // One GET of the configuration ("http://" is upgraded to "https://"); the secret goes as the
    // "Authorization" header.
    QCoro::Task<BuildConfig> fetchFromBackEnd(QString secret, QString url);
    // Fetches the configuration again and saves the font files it names.
    QCoro::Task<> setupFonts(QString secret, QString url);

    void setBuildConfig(BuildConfig config);
    bool hasBuildConfig() const { return m_buildConfig.has_value(); }
    // Throws AppBuilderException before the first setBuildConfig.
    const BuildConfig &getBuildConfig() const;

    const QString &debugUrl() const { return m_debugUrl; }
    const QString &debugSecret() const { return m_debugSecret; }
    // After staff loaded a configuration from this source on the debug screen.
    void setDebugSource(const QString &url, const QString &secret);
    // Back to the deployment settings.
    void resetDebugSource();
    bool useBackEndConfig() const { return m_useBackEndConfig; }
    void setUseBackEndConfig(bool value) { m_useBackEndConfig = value; }
    const BuildConfig &debugConfig() const;

    // An image named by a design key: while a backend configuration is in use and the debug URL
    // has a host, the value as a network address on that host; otherwise the packaged image
    // "assets/images/" + its last "/"-segment.
    QString designImage(const QString &value) const;

    // The debug screen's remembered source: the URL in the settings, the secret in the
    // credential store.
    QCoro::Task<> rememberDebugSource(QString url, QString secret);
    QCoro::Task<> forgetDebugSource();
    QString storedDebugUrl() const;
    QCoro::Task<std::optional<QString>> storedDebugSecret() const;

Q_SIGNALS:
    // A new configuration is in force.
    void buildConfigChanged();

private:
    // `step` names the part that runs, for the failure log line.
    QCoro::Task<> _initFromBackEnd(QString &step);
    QCoro::Task<QByteArray> get(QString secret, QString url);

    const AppAssets &m_assets;
    QNetworkAccessManager &m_network;
    const DeploymentSettings &m_deployment;
    ToolsStorage &m_storage;
    ToolsCredentialStore &m_credentials;
    std::optional<BuildConfig> m_buildConfig;
    QString m_debugUrl;
    QString m_debugSecret;
    bool m_useBackEndConfig = false;
    mutable std::optional<BuildConfig> m_debugConfig;
};
