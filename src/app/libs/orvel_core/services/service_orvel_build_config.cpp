/*
 * Loads the build configuration, keeps the one in force and announces each replacement. init()
 * picks the path by m_useBackEndConfig: the packaged file, with an empty configuration if that
 * fails, or the backend, with a built-in test configuration if that fails. Both paths end in
 * setBuildConfig(), and getBuildConfig() throws until that has run once. The debug URL and secret
 * feed the backend requests, and the URL's host also decides where design images come from.
 */
#include "service_orvel_build_config.h"

#include <memory>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <qcoro/qcoronetworkreply.h>

#include "app/app_assets.h"
#include "app/libs/orvel_core/tools/fonts_loader.h"
#include "app/libs/orvel_core/tools/orvel_tools.h"
#include "configs/deployment_settings.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/credential_mask.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_storage.h"
#include "support/utils/app_builder_exception.h"

namespace {

QString upgradedToHttps(QString url)
{
    return url.replace(QStringLiteral("http://"), QStringLiteral("https://"));
}

} // namespace

ServiceOrvelBuildConfig::ServiceOrvelBuildConfig(const AppAssets &assets,
                                                 QNetworkAccessManager &network,
                                                 const DeploymentSettings &deployment,
                                                 ToolsStorage &storage,
                                                 ToolsCredentialStore &credentials)
    : m_assets(assets)
    , m_network(network)
    , m_deployment(deployment)
    , m_storage(storage)
    , m_credentials(credentials)
{
    resetDebugSource();
}

QCoro::Task<> ServiceOrvelBuildConfig::init()
{
    logI(QStringLiteral("вызван"));
    if (m_useBackEndConfig) {
        co_await initDev();
        co_return;
    }
    logI(QStringLiteral("релизный режим"));
    const bool loaded = co_await initFromFile();
    if (!loaded) {
        // Readers of the configuration then see all defaults instead of nothing at all.
        logI(QStringLiteral("пустой конфиг"));
        setBuildConfig(BuildConfig());
    }
}

QCoro::Task<bool> ServiceOrvelBuildConfig::initFromFile()
{
    try {
        logI(QStringLiteral("вызван"));
        const QString text = m_assets.readText(AppAssets::buildConfig);
        logI(QStringLiteral("текст файла[%1]").arg(CredentialMask::mask(text)));
        const auto json = nlohmann::ordered_json::parse(text.toStdString());
        setBuildConfig(BuildConfig::fromJson(json));
        logI(QStringLiteral("завершен"));
        co_return true;
    } catch (const std::exception &e) {
        // A parse error ends here as `false` before anything was set, which tells init() to put
        // the empty configuration in place.
        logE(QStringLiteral("Ошибка"), e);
        co_return false;
    }
}

QCoro::Task<> ServiceOrvelBuildConfig::initDev()
{
    logI(QStringLiteral("вызван"));
    // Lives in this coroutine's frame, so the reference handed to _initFromBackEnd() stays valid
    // while that call is suspended.
    QString step;
    std::optional<QString> failure;
    try {
        co_await _initFromBackEnd(step);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // A failure in the font part lands here too, after the fetched configuration was already set;
    // the test configuration then replaces it and buildConfigChanged goes out a second time.
    if (failure) {
        logE(QStringLiteral("Ошибка загрузки, подстановка тестового конфига (in %1)").arg(step),
             *failure);
        setBuildConfig(debugConfig());
    }
}

QCoro::Task<> ServiceOrvelBuildConfig::_initFromBackEnd(QString &step)
{
    logI(QStringLiteral("вызван"));
    // Set before the await, so that an exception from the request finds the right name in `step`.
    step = QStringLiteral("fetchFromBackEnd");
    setBuildConfig(co_await fetchFromBackEnd(m_debugSecret, m_debugUrl));
    logI(QStringLiteral("Загрузка шрифтов"));
    step = QStringLiteral("setupFonts");
    co_await setupFonts(m_debugSecret, m_debugUrl);
    logI(QStringLiteral("завершен"));
}

// The strings come by value because a coroutine can outlive its caller's arguments, and m_debugUrl
// or m_debugSecret may be changed while the request is pending.
QCoro::Task<BuildConfig> ServiceOrvelBuildConfig::fetchFromBackEnd(QString secret, QString url)
{
    logI(QStringLiteral("вызван"));
    const QByteArray body = co_await get(std::move(secret), std::move(url));
    logI(QStringLiteral("ответ[%1]").arg(CredentialMask::mask(QString::fromUtf8(body))));
    co_return BuildConfig::fromJson(
        JsonParser::parse(std::string_view(body.constData(), body.size())));
}

QCoro::Task<> ServiceOrvelBuildConfig::setupFonts(QString secret, QString url)
{
    const QByteArray body = co_await get(std::move(secret), std::move(url));
    co_await FontsLoader::download(m_network, QUrl(m_debugUrl).host(), body);
}

QCoro::Task<QByteArray> ServiceOrvelBuildConfig::get(QString secret, QString url)
{
    QNetworkRequest request{QUrl(upgradedToHttps(std::move(url)))};
    request.setRawHeader("Authorization", secret.toUtf8());
    request.setTransferTimeout(int(kFetchTimeout.count()));
    // Owns the reply, so it is freed on the normal return and also when the check below throws.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP response the status attribute is invalid and reads as 0, so the error test
    // is what catches a timeout or a refused connection. By status alone, 399 passes and 400
    // fails.
    if (reply->error() != QNetworkReply::NoError || status > 399)
        throwError(QStringLiteral("Build config request failed"),
                   QStringLiteral("%1 %2").arg(status).arg(reply->errorString()));
    co_return reply->readAll();
}

void ServiceOrvelBuildConfig::setBuildConfig(BuildConfig config)
{
    // Stored before the signal, so slots that call getBuildConfig() already see the new value.
    // References taken from it earlier now show the new contents, and those into its lists may no
    // longer be valid.
    m_buildConfig = std::move(config);
    Q_EMIT buildConfigChanged();
}

const BuildConfig &ServiceOrvelBuildConfig::getBuildConfig() const
{
    if (!m_buildConfig)
        throwError(QStringLiteral("Build config is not loaded"),
                   QStringLiteral("getBuildConfig before init"));
    return *m_buildConfig;
}

void ServiceOrvelBuildConfig::setDebugSource(const QString &url, const QString &secret)
{
    // Starts no request: the next initDev() uses the pair, while designImage() follows the new
    // host at once.
    m_debugUrl = url;
    m_debugSecret = secret;
}

void ServiceOrvelBuildConfig::resetDebugSource()
{
    m_debugUrl = m_deployment.value(DeploymentSettings::configBackendUrl);
    m_debugSecret = m_deployment.value(DeploymentSettings::configBackendSecret);
    if (m_debugUrl.isEmpty())
        logI(QStringLiteral("config_backend/url не задан: загрузка конфига с бэкенда недоступна"));
}

const BuildConfig &ServiceOrvelBuildConfig::debugConfig() const
{
    // Built on first use and then kept, so the returned reference stays valid for the life of the
    // service. setBuildConfig() takes its argument by value, which leaves this cached copy intact.
    if (!m_debugConfig) {
        BuildConfig config;
        config.generalConfig.deepLinkSchema = QStringLiteral("orvel://");
        config.generalConfig.designConfig.codeType = QStringLiteral("qr");
        Brand alpha;
        alpha.name = QStringLiteral("alpha");
        Localization localization = Localization().withServerUrl(
            m_deployment.value(DeploymentSettings::configBackendDevBaseUrl));
        localization.brands.push_back(alpha);
        config.localizations.push_back(localization);
        m_debugConfig = std::move(config);
    }
    return *m_debugConfig;
}

QString ServiceOrvelBuildConfig::designImage(const QString &value) const
{
    // QUrl finds no host in an address without a scheme, such as "cfg.test/config", and the
    // packaged image is used then.
    const QString host = QUrl(m_debugUrl).host();
    if (m_useBackEndConfig && !host.isEmpty()) {
        // The link rule, with one "/" between the host and a relative address: the host alone
        // would run into the address ("https://cfg.testimg/a.png").
        const QString address = value.startsWith(QLatin1Char('/')) ? value.mid(1) : value;
        return OrvelTools::useGlobalLinkIfNeed(address, QStringLiteral("https://") + host + u'/');
    }
    // Section -1 is the part after the last slash: "img/a.png" gives "a.png", and a value without
    // a slash is kept whole.
    return m_assets.url(AppAssets::imagesPrefix + value.section(QLatin1Char('/'), -1));
}

QCoro::Task<> ServiceOrvelBuildConfig::rememberDebugSource(QString url, QString secret)
{
    // The URL is handed over before the first suspension, the secret only through the awaited
    // write, so await the task before reading both back.
    m_storage.putString(keyDebugUrl, url);
    co_await m_credentials.write(keyDebugSecret, secret);
}

QCoro::Task<> ServiceOrvelBuildConfig::forgetDebugSource()
{
    // Clears only the remembered pair; m_debugUrl and m_debugSecret stay in use until
    // resetDebugSource() or setDebugSource() replaces them.
    m_storage.remove(keyDebugUrl);
    co_await m_credentials.remove(keyDebugSecret);
}

QString ServiceOrvelBuildConfig::storedDebugUrl() const
{
    return m_storage.getString(keyDebugUrl);
}

QCoro::Task<std::optional<QString>> ServiceOrvelBuildConfig::storedDebugSecret() const
{
    co_return co_await m_credentials.read(keyDebugSecret);
}
