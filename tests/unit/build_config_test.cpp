/*
 * Exercises ServiceOrvelBuildConfig from its sources through to the design service that follows
 * it: the packaged file by default, or a backend fetch after setUseBackEndConfig(true), with a
 * test configuration put in when that path fails. The fixture places a recording network manager
 * in the registry and answers /config from a local HTTP server, so a test sets responseBody,
 * status and the debug source first and then runs init(). Other tests cover JSON parsing, image
 * addresses, where the debug secret is kept, and that secrets stay out of the log.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "configs/config.h"
#include "support/design_test.h"
#include "support/fixtures.h"
#include "support/loopback_nam.h"
#include "support/run_to_end.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_storage.h"

namespace {

using Json = nlohmann::ordered_json;

class BuildConfigTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Swapped before a test body calls builds(), and kept in nam so that tests can inspect the
        // requests it recorded.
        registry->unregister<QNetworkAccessManager>();
        nam = std::make_shared<LoopbackNam>();
        registry->registerSingleton<QNetworkAccessManager>(nam);
        // The handler reads responseBody and status at request time, so a test may change them
        // after SetUp and even between two init() calls.
        server.route(QStringLiteral("/config"), [this](const QHttpServerRequest &) {
            return QHttpServerResponse(QByteArray("application/json"), responseBody, status);
        });
        // Port 0 lets the system pick a free port, so parallel runs do not collide; listen()
        // returns 0 when it fails.
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
    }

    ServiceOrvelBuildConfig &builds() { return service<ServiceOrvelBuildConfig>(); }
    // Usable only after SetUp has stored the port. The https form serves for comparison: the
    // server is given no certificate and speaks plain HTTP.
    QString url(const char *scheme = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2/config").arg(QLatin1String(scheme)).arg(port);
    }

    std::shared_ptr<LoopbackNam> nam;
    QHttpServer server;
    quint16 port = 0;
    QByteArray responseBody = "{}";
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
};

} // namespace

TEST_F(BuildConfigTest, PackagedFileDrivesTheDesign)
{
    writeAsset(AppAssets::buildConfig, R"({"general_config": {"config": {"preset": "modern"}}})");
    runToEnd(builds().init());
    EXPECT_TRUE(service<ServiceOrvelDesign>().isModern());
    EXPECT_TRUE(builds().getBuildConfig().textsModel.empty());
    EXPECT_TRUE(logged(QStringLiteral("[ServiceOrvelBuildConfig.init] релизный режим")));
    EXPECT_TRUE(logged(QStringLiteral("[ServiceOrvelBuildConfig.initFromFile] завершен")));
}

TEST_F(BuildConfigTest, StandsAloneAndAnnouncesEveryNewConfiguration)
{
    // Not the registry's instance: nothing is wired to it, and no design service is touched.
    ServiceOrvelBuildConfig alone(service<AppAssets>(), service<QNetworkAccessManager>(),
                                  service<Config>().deployment(), service<ToolsStorage>(),
                                  service<ToolsCredentialStore>());
    // Attached before setBuildConfig(), since a spy counts only what is emitted after it connects.
    QSignalSpy changed(&alone, &ServiceOrvelBuildConfig::buildConfigChanged);
    alone.setBuildConfig(BuildConfig::fromJson(
        Json::parse(R"({"general_config": {"config": {"preset": "classic"}}})")));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(alone.hasBuildConfig());
    // The design service follows the registry's instance, so the classic preset given to alone
    // must not reach it.
    EXPECT_FALSE(service<ServiceOrvelDesign>().isClassic());
}

TEST_F(BuildConfigTest, MissingOrBrokenFileLeavesAnEmptyConfiguration)
{
    // The null array must stay first: it stands for a missing file, and once a later pass has
    // written one, the asset exists for the rest of the test. The others are a number where an
    // object is due, a top-level array and text that is not JSON.
    for (const QByteArray &content : {QByteArray(), QByteArray("{\"general_config\": 3}"),
                                      QByteArray("[1, 2]"), QByteArray("{not json")}) {
        if (!content.isNull())
            writeAsset(AppAssets::buildConfig, content);
        // A bad file shows up as a false result, not as an exception.
        EXPECT_FALSE(runToEnd(builds().initFromFile())) << content.toStdString();
    }
    EXPECT_TRUE(logged(QStringLiteral("[ServiceOrvelBuildConfig.initFromFile] Ошибка")));
    // The asset still holds "{not json" from the last pass; init() ends with a default
    // configuration and the basic style all the same.
    runToEnd(builds().init());
    EXPECT_EQ(builds().getBuildConfig(), BuildConfig());
    EXPECT_TRUE(service<ServiceOrvelDesign>().isBasic());
}

TEST_F(BuildConfigTest, CredentialKeysAreMaskedInTheFileLogLine)
{
    // The four keys sit at three depths: two directly in general_config, one in config and one in
    // config.maps. Each value ends in "-secret", so the one search below finds a leak of any of
    // them.
    writeAsset(AppAssets::buildConfig, R"({"general_config": {
        "intercom_ios_api_key": "ios-secret", "intercom_android_api_key": "android-secret",
        "config": {"app_metrica_key": "metrica-secret", "maps": {"api_key": "map-secret"}}}})");
    runToEnd(builds().init());
    // Without this the loop below would also pass if the file text were never logged.
    ASSERT_TRUE(logged(QStringLiteral("текст файла[")));
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("-secret"))) << line.toStdString();
    EXPECT_TRUE(logged(QStringLiteral("\"intercom_ios_api_key\": \"***\"")));
}

TEST_F(BuildConfigTest, LocalizationServerUrlAlwaysEndsWithSlash)
{
    // A slash is added only where it is missing. The entry without server_url comes out as "/", so
    // a non-empty serverUrl does not mean that an address was given.
    const BuildConfig config = BuildConfig::fromJson(Json::parse(R"({"localizations": [
        {"server_url": "https://a.test"}, {"server_url": "https://b.test/"}, {}]})"));
    ASSERT_EQ(config.localizations.size(), 3u);
    EXPECT_EQ(config.localizations[0].serverUrl, QStringLiteral("https://a.test/"));
    EXPECT_EQ(config.localizations[1].serverUrl, QStringLiteral("https://b.test/"));
    EXPECT_EQ(config.localizations[2].serverUrl, QStringLiteral("/"));
}

TEST_F(BuildConfigTest, TranslationOverridesByValueType)
{
    // An override is either a plain string or an object from which the ru entry is taken. Absence
    // and a wrong type differ: no key or no ru gives no value, while a number in either place
    // throws.
    const BuildConfig config = BuildConfig::fromJson(Json::parse(R"({"texts_model": {
        "map": {"ru": "Т", "en": "T"}, "text": "Т", "noRu": {"en": "T"}, "number": 5,
        "badRu": {"ru": 5}}})"));
    EXPECT_EQ(config.getTranslate(QStringLiteral("map")), QStringLiteral("Т"));
    EXPECT_EQ(config.getTranslate(QStringLiteral("text")), QStringLiteral("Т"));
    EXPECT_FALSE(config.getTranslate(QStringLiteral("noRu")));
    EXPECT_FALSE(config.getTranslate(QStringLiteral("missing")));
    EXPECT_THROW(config.getTranslate(QStringLiteral("number")), JsonFormatError);
    EXPECT_THROW(config.getTranslate(QStringLiteral("badRu")), JsonFormatError);
}

TEST_F(BuildConfigTest, BackendConfigWithoutGeneralPartGivesDefaults)
{
    const BuildConfig config = BuildConfig::fromJson(Json::parse(R"({"localizations": []})"));
    EXPECT_EQ(config.generalConfig.toJson(), GeneralConfig().toJson());
    EXPECT_EQ(config.generalConfig.designConfig.toJson().dump(), "{}");
    // Counts the top-level keys written for a default object, so a key added to or dropped from
    // that output has to be reflected here.
    EXPECT_EQ(config.generalConfig.toJson().size(), 14u);
}

TEST_F(BuildConfigTest, FetchUpgradesToHttpsAndSendsTheSecret)
{
    responseBody = R"({"general_config": {"config": {"preset": "classic"}}})";
    const BuildConfig fetched =
        runToEnd(builds().fetchFromBackEnd(QStringLiteral("Api-Key s3cr3t"), url()));
    ASSERT_EQ(nam->requests.size(), 1);
    // Only the scheme changes: url() was passed in as http, and host, port and path stay the same.
    EXPECT_EQ(nam->requests[0].url().toString(), url("https"));
    EXPECT_EQ(nam->requests[0].rawHeader("Authorization"), QByteArray("Api-Key s3cr3t"));
    EXPECT_TRUE(fetched.generalConfig.designConfig.isClassic());
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t")));
}

TEST_F(BuildConfigTest, DebugPathFallsBackToTheTestConfiguration)
{
    // The server answers 500, so the fetch fails and debugConfig() is used in place of the missing
    // result. The log line names the step that failed.
    status = QHttpServerResponder::StatusCode::InternalServerError;
    builds().setDebugSource(url(), QStringLiteral("Api-Key x"));
    // Makes init() take the backend path; without it the packaged file would be read and the debug
    // source left unused.
    builds().setUseBackEndConfig(true);
    runToEnd(builds().init());
    EXPECT_EQ(builds().getBuildConfig(), builds().debugConfig());
    EXPECT_TRUE(logged(QStringLiteral(
        "[ServiceOrvelBuildConfig.initDev] Ошибка загрузки, подстановка тестового конфига (in "
        "fetchFromBackEnd)")));
    const BuildConfig &test = builds().debugConfig();
    EXPECT_EQ(test.generalConfig.deepLinkSchema, QStringLiteral("orvel://"));
    // Comparing the whole dump shows that code_type is the one design key the test configuration
    // sets.
    EXPECT_EQ(test.generalConfig.designConfig.toJson().dump(), R"({"code_type":"qr"})");
    ASSERT_EQ(test.localizations.size(), 1u);
    EXPECT_EQ(test.localizations[0].serverUrl, QStringLiteral("https://dev.example.test/"));
    EXPECT_EQ(test.localizations[0].brands.at(0).name, QStringLiteral("alpha"));
}

TEST_F(BuildConfigTest, AFontFailureReplacesAnAlreadySetBackendConfiguration)
{
    // No "brands" list: the configuration loads, its font download fails.
    responseBody = R"({"general_config": {"config": {"preset": "modern"}}})";
    builds().setDebugSource(url(), QStringLiteral("Api-Key x"));
    builds().setUseBackEndConfig(true);
    runToEnd(builds().init());
    // The fetch itself succeeded, yet the modern preset does not survive: a failure in setupFonts
    // drops the fetched configuration and leaves the test one.
    EXPECT_EQ(builds().getBuildConfig(), builds().debugConfig());
    EXPECT_TRUE(logged(QStringLiteral("(in setupFonts)")));

    // An empty brands list is enough for the font step to pass, and a second init() on the same
    // service recovers from the earlier fallback.
    responseBody = R"({"general_config": {"config": {"preset": "modern"}}, "brands": []})";
    runToEnd(builds().init());
    EXPECT_TRUE(service<ServiceOrvelDesign>().isModern());
    EXPECT_TRUE(logged(QStringLiteral("[ServiceOrvelBuildConfig._initFromBackEnd] завершен")));
}

TEST_F(BuildConfigTest, DebugSourceStartsFromDeploymentSettings)
{
    EXPECT_EQ(builds().debugUrl(),
              QStringLiteral("https://config.example.test/api/v01/config-app/0000/"));
    EXPECT_EQ(builds().debugSecret(), QStringLiteral("Api-Key built-in-secret"));
    builds().setDebugSource(QStringLiteral("https://other.test/"), QStringLiteral("k"));
    // Goes back to the starting values, not to an empty source.
    builds().resetDebugSource();
    EXPECT_EQ(builds().debugSecret(), QStringLiteral("Api-Key built-in-secret"));
}

TEST_F(BuildConfigTest, RememberedSecretGoesToTheCredentialStoreOnly)
{
    runToEnd(builds().rememberDebugSource(QStringLiteral("https://cfg.test/x/"),
                                          QStringLiteral("Api-Key typed-secret")));
    EXPECT_EQ(builds().storedDebugUrl(), QStringLiteral("https://cfg.test/x/"));
    EXPECT_EQ(credentials->secrets.value(ServiceOrvelBuildConfig::keyDebugSecret),
              QStringLiteral("Api-Key typed-secret"));
    // The same key is looked up in the ordinary storage, which must not hold a second copy of the
    // secret.
    EXPECT_FALSE(
        service<ToolsStorage>().getStringNullable(ServiceOrvelBuildConfig::keyDebugSecret));
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("typed-secret")));

    // Forgetting has to clear both places, the stored address and the credential store.
    runToEnd(builds().forgetDebugSource());
    EXPECT_TRUE(builds().storedDebugUrl().isEmpty());
    EXPECT_TRUE(credentials->secrets.isEmpty());
}

TEST_F(BuildConfigTest, DesignImagesComeFromTheBackendHostOnlyWhileItsConfigIsInUse)
{
    // Only scheme and host of this address matter below: /api/ is dropped when a relative image
    // path is joined to it.
    builds().setDebugSource(QStringLiteral("https://cfg.test/api/"), QStringLiteral("k"));
    // While the backend configuration is off, even a full address is cut down to its file name:
    // /img/a.png becomes /assets/images/a.png.
    EXPECT_TRUE(builds()
                    .designImage(QStringLiteral("https://cdn.test/img/a.png"))
                    .endsWith(QStringLiteral("/assets/images/a.png")));
    // The switch acts at once: designImage() has to answer differently with no init() in between.
    builds().setUseBackEndConfig(true);
    const struct
    {
        const char *value;
        const char *url;
    } cases[] = {
        {"/img/a.png", "https://cfg.test/img/a.png"},
        {"img/a.png", "https://cfg.test/img/a.png"},
        {"https://cdn.test/a.png", "https://cdn.test/a.png"},
        // "http" in any letter case is an address of its own.
        {"HTTPS://cdn.test/a.png", "HTTPS://cdn.test/a.png"},
        {"Http://cdn.test/a.png", "Http://cdn.test/a.png"},
        // Every "///" becomes "//".
        {"https:///cdn.test/a.png", "https://cdn.test/a.png"},
        {"img///a.png", "https://cfg.test/img//a.png"},
        // An empty address stays empty.
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(builds().designImage(QString::fromUtf8(c.value)), QString::fromUtf8(c.url))
            << c.value;
}

// The configuration we ship: every style, in either theme, completes from it.
TEST_F(BuildConfigTest, PackagedConfigurationGivesCompleteStylesInEveryTheme)
{
    // A separate AppAssets rooted at the source path, so the shipped file is read and not one
    // written by a test.
    const AppAssets shipped(sourcePath(QString()));
    builds().setBuildConfig(
        BuildConfig::fromJson(Json::parse(shipped.readText(AppAssets::buildConfig).toStdString())));
    auto &design = service<ServiceOrvelDesign>();
    for (const char *preset : {"basic", "classic", "modern"}) {
        for (const char *theme : {"light", "dark"}) {
            // Preset and theme are set anew in each pass, giving six combinations from one loaded
            // configuration.
            design.setDesignConfigType(QString::fromLatin1(preset));
            design.setDesignConfigColor(QString::fromLatin1(theme));
            const DesignConfig &config = design.designConfig();
            EXPECT_EQ(design.style(), QLatin1String(preset));
            // All three parts must be complete in each pass, not just the one that belongs to the
            // chosen preset.
            EXPECT_TRUE(config.designConfigBasic->isComplete());
            EXPECT_TRUE(config.designConfigClassic->isComplete());
            EXPECT_TRUE(config.designConfigModern->isComplete());
            // Small in every style.
            EXPECT_TRUE(design.roles().pinError().font.families().first().startsWith(
                QStringLiteral("PT Sans")));
        }
    }
}
