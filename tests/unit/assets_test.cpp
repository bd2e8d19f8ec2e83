#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/tools/fonts_loader.h"
#include "app/services/service_assets.h"
#include "support/design_test.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/run_to_end.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives each test an empty documents directory. SetUp() clears it as well as TearDown(), because
// an interrupted run could leave files behind and spoil the exact file counts. The directory is
// deleted with its contents, so documentsDir() has to name a place meant for tests.
class AssetsTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        documents = FontsLoader::documentsDir();
        QDir(documents).removeRecursively();
        QDir().mkpath(documents);
    }
    void TearDown() override { QDir(documents).removeRecursively(); }

    // Runs the task to its end; the error text when it failed.
    QString await(QCoro::Task<> task)
    {
        // Turns a failure into text, so a test can expect success by comparing with an empty
        // string and see the message when that comparison fails.
        try {
            runToEnd(std::move(task));
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // Returns void because ASSERT_TRUE needs it; a failed open ends this helper and marks the test
    // as failed, but does not itself stop the calling test.
    void saveLocal(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(documents).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Fills in the design part alone, leaving the rest of the build config at its defaults.
    BuildConfig configNaming(const char *styleJson)
    {
        BuildConfig config;
        config.generalConfig.designConfig = DesignConfig::fromJson(Json::parse(styleJson));
        return config;
    }

    QString documents;
};

} // namespace

TEST_F(AssetsTest, RemembersWhichListedAssetsExist)
{
    writeAsset(AppAssets::buildAssets,
               R"({"icon": "assets/icons/here.svg", "gone": "assets/icons/gone.svg"})");
    writeAsset(QStringLiteral("assets/icons/here.svg"), "<svg/>");
    // The preloader is given as a remote address, yet the file checked below is
    // "assets/images/loader.gif": the last part of the address is looked up in the packaged images
    // folder.
    writeAsset(
        AppAssets::buildConfig,
        R"({"general_config": {"config": {"preloader_file": "https://x.test/img/loader.gif"}}})");
    writeAsset(QStringLiteral("assets/images/loader.gif"), "GIF89a");
    EXPECT_EQ(await(service<ServiceOrvelBuildConfig>().init()), QString());

    auto &assets = service<ServiceAssets>();
    EXPECT_EQ(await(assets.init()), QString());
    // An asset can be asked for by its key in the list or by its path, and both give the same
    // answer. A name that was not listed counts as missing.
    EXPECT_TRUE(assets.isAssetExists(QStringLiteral("icon")));
    EXPECT_TRUE(assets.isAssetExists(QStringLiteral("assets/icons/here.svg")));
    EXPECT_FALSE(assets.isAssetExists(QStringLiteral("gone")));
    EXPECT_FALSE(assets.isAssetExists(QStringLiteral("assets/icons/gone.svg")));
    EXPECT_FALSE(assets.isAssetExists(QStringLiteral("never-seen")));
    EXPECT_TRUE(assets.isAssetExists(QStringLiteral("assets/images/loader.gif")));
    EXPECT_TRUE(logged(QStringLiteral(
        "Ошибка при загрузке файла: assets/icons/gone.svg. Файл не существует или недоступен.")));
    // The packaged fonts were registered and made the default.
    EXPECT_EQ(fonts.defaultFamily, QStringLiteral("PT Sans"));
    EXPECT_TRUE(fonts.substitutions.contains(
        {QStringLiteral("Pragmatica"), QStringList{QStringLiteral("PT Sans")}}));

    // The missing file now exists, so an init() that really looked again would change the answer
    // for "gone".
    writeAsset(QStringLiteral("assets/icons/gone.svg"), "<svg/>");
    EXPECT_EQ(await(assets.init()), QString());
    EXPECT_FALSE(assets.isAssetExists(QStringLiteral("gone"))); // nothing loads the second time
    EXPECT_TRUE(logged(QStringLiteral("Skip - already init")));
}

TEST_F(AssetsTest, BrokenAssetListIsLoggedAndStartUpGoesOn)
{
    writeAsset(AppAssets::buildAssets, "{broken");
    writeAsset(AppAssets::buildConfig,
               R"({"general_config": {"config": {"preloader_file": "images/"}}})");
    EXPECT_EQ(await(service<ServiceOrvelBuildConfig>().init()), QString());
    // Connected before init(), since a spy records just the signals sent after it is made.
    QSignalSpy reported(&service<ErrorReporter>(), &ErrorReporter::captured);
    EXPECT_EQ(await(service<ServiceAssets>().init()), QString());
    EXPECT_TRUE(logged(QStringLiteral("Failed load assets")));
    EXPECT_EQ(reported.count(), 1);
    // The preloader "images/" ends in a slash and so has no file name. It must be skipped, not
    // tried as the bare folder.
    EXPECT_FALSE(logged(QStringLiteral("Попытка загрузить файл: assets/images/")));
}

TEST_F(AssetsTest, DesignedAssetFollowsTheStyle)
{
    auto &assets = service<ServiceAssets>();
    // Before a style is set, the basic folder is used.
    EXPECT_EQ(assets.designedAsset(), QStringLiteral("assets/basic/image_promo.png"));
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("modern"));
    EXPECT_EQ(assets.designedAsset(), QStringLiteral("assets/modern/image_promo.png"));
}

TEST_F(AssetsTest, FontFamiliesComeFromManifestAssetOrLocalFile)
{
    writeAsset(AppAssets::fontManifest,
               R"([{"family": "Pragmatica Next", "fonts": []}, {"family": "PT Sans"}])");
    writeAsset(QStringLiteral("assets/fonts/Brand Sans-Bold.otf"), "brand-font");
    fonts.familiesByBytes.insert("brand-font", {QStringLiteral("Brand Sans")});
    fonts.familiesByBytes.insert("helsa-font", {QStringLiteral("Helsa Display Pro")});
    saveLocal(QStringLiteral("Helsa Display.otf"), "helsa-font");
    saveLocal(QStringLiteral("Other.Regular.otf"), "other-font");
    // Not a font, but it counts among the 3 files reported for the local directory.
    saveLocal(QStringLiteral("notes.txt"), "x");

    FontsLoader loader(service<AppAssets>(), fonts.engine());
    loader.registerPackagedFonts();
    // The checks follow at once and the result is kept without being awaited, so the registrations
    // and substitutions must be made before loadFonts() returns.
    auto loading = loader.loadFonts(configNaming(R"({
        "design_config_basic": {"small": {"font_family": "fonts/Pragmatica.ttf"},
                                "big": {"font_family": "Brand Sans"}},
        "design_config_classic": {"languages": {"ru": {"name": {"font_family": "Helsa Display"}}}},
        "design_config_modern": {"small": {"font_family": "Other"}}})"));

    // Pragmatica is in the manifest ("Pragmatica Next" contains it): nothing registered.
    EXPECT_TRUE(logged(QStringLiteral("Skip font family Pragmatica from FontManifest")));
    EXPECT_TRUE(fonts.added.contains("brand-font"));
    EXPECT_TRUE(fonts.added.contains("helsa-font"));
    // "Other.Regular.otf" does not count as a font file of "Other".
    EXPECT_FALSE(fonts.added.contains("other-font"));
    EXPECT_TRUE(logged(QStringLiteral("Found 3 files in local dir")));
    EXPECT_TRUE(logged(QStringLiteral("Found local file for font family Helsa Display.otf")));
    // The file calls itself otherwise: the configured name points at it.
    EXPECT_TRUE(fonts.substitutions.contains(
        {QStringLiteral("Helsa Display"), QStringList{QStringLiteral("Helsa Display Pro")}}));
    // Found nowhere: the default font stands in.
    EXPECT_TRUE(fonts.substitutions.contains(
        {QStringLiteral("Other"), QStringList{QStringLiteral("Pragmatica Next")}}));
}

TEST_F(AssetsTest, ExtractFontFamiliesWalksNestedObjectsWithoutRepeats)
{
    QStringList list{QStringLiteral("A")};
    // Starting from a list that holds "A", the walk skips the second "A", ignores the number 3
    // because it is no string, and finds "C" inside an array.
    FontsLoader::extractFontFamilies(list, Json::parse(R"({"x": {"font_family": "A"},
        "y": {"z": {"font_family": "B"}, "font_family": 3}, "w": [{"font_family": "C"}]})"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(AssetsTest, FileNamesCannotLeaveTheDocumentsDirectory)
{
    EXPECT_EQ(FontsLoader::safeFileName(QStringLiteral("fonts/Helsa Display.otf")),
              QStringLiteral("Helsa Display.otf"));
    EXPECT_EQ(FontsLoader::safeFileName(QStringLiteral("fonts\\..\\x.otf")),
              QStringLiteral("x.otf"));
    // An empty result is the sign of an unusable name. It covers names that end in a separator,
    // the dot entries, and "C:x.otf", which Windows would read as a path on drive C.
    for (const char *bad : {"fonts/..", "fonts/", "fonts/.", "fonts\\..", "C:x.otf", ""})
        EXPECT_TRUE(FontsLoader::safeFileName(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST_F(AssetsTest, DownloadSavesNamedFontFilesIntoTheDocumentsDirectory)
{
    QHttpServer server;
    // The answer contains the requested name, so the saved bytes show which address a file came
    // from.
    server.route(QStringLiteral("/fonts/<arg>"), [](const QString &name) {
        return QHttpServerResponse(QByteArray("font/otf"), ("font:" + name).toUtf8());
    });
    // Port 0 lets the system pick a free port, so parallel runs do not collide.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    ASSERT_NE(port, 0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    // Names fonts at the general, brand and localization levels. Helsa.otf appears twice but
    // yields one file, and "Plain Family" has no file name to fetch, so exactly 2 files are
    // expected.
    const QByteArray response = R"({
        "general_config": {"config": {"design_config_basic": {"small": {"font_family": "/fonts/Helsa.otf"}},
                                      "design_config_modern": {"big": {"font_family": "Plain Family"}}}},
        "brands": [{"config": {"design_config_classic": {"name": {"font_family": "/fonts/Brand.ttf"}}},
                    "localizations": [{"config": {"design_config_basic": {"small": {"font_family": "/fonts/Helsa.otf"}}}}, {}]}]})";
    EXPECT_EQ(await(FontsLoader::download(service<QNetworkAccessManager>(), host, response)),
              QString());
    QFile helsa(QDir(documents).filePath(QStringLiteral("Helsa.otf")));
    ASSERT_TRUE(helsa.open(QIODevice::ReadOnly));
    EXPECT_EQ(helsa.readAll(), QByteArray("font:Helsa.otf"));
    EXPECT_TRUE(QFile::exists(QDir(documents).filePath(QStringLiteral("Brand.ttf"))));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files).size(), 2);
}

TEST_F(AssetsTest, DownloadFailsOnAMissingFontOrAnUnexpectedResponse)
{
    QHttpServer server;
    server.route(QStringLiteral("/fonts/<arg>"), [](const QString &) {
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    // Has no general_config, yet the error is about the font itself, so that section is optional.
    // The brand lists its localizations, even though the list is empty.
    const QByteArray missing = R"({"brands": [{"config": {"design_config_basic":
        {"small": {"font_family": "/fonts/Gone.otf"}}}, "localizations": []}]})";
    EXPECT_TRUE(await(FontsLoader::download(service<QNetworkAccessManager>(), host, missing))
                    .contains(QStringLiteral("Failed load font: [/fonts/Gone.otf]")));
    EXPECT_FALSE(await(FontsLoader::download(service<QNetworkAccessManager>(), host,
                                             R"({"general_config": {}})"))
                     .isEmpty());
    // Differs from the earlier response in lacking localizations as well as font names. Since a
    // missing general_config is accepted, the absent list is what makes this response fail.
    EXPECT_FALSE(await(FontsLoader::download(service<QNetworkAccessManager>(), host,
                                             R"({"brands": [{"config": {}}]})"))
                     .isEmpty());
    EXPECT_FALSE(
        await(FontsLoader::download(service<QNetworkAccessManager>(), host,
                                    R"({"brands": [{"config": {"design_config_basic": {"small":
            {"font_family": "fonts/.."}}}, "localizations": []}]})"))
            .isEmpty());
    // None of the four failures may leave a file behind, the name "fonts/.." included.
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files).isEmpty());
}
