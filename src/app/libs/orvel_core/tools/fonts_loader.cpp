/*
 * Registers the packaged fonts with the text engine, finds a source for the font families a build
 * configuration names, and saves the font files a backend response names. registerPackagedFonts()
 * should run before loadFonts(): it sets m_defaultFamily, the last resort of loadFonts(), and
 * registers the manifest families that loadFonts() skips. download() never touches the engine; its
 * files are picked up by a later loadFonts() because both use documentsDir(). Both collect names
 * through the recursive extractFontFamilies(), but loadFonts() reads them as family names and
 * download() as file paths.
 */
#include "fonts_loader.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/app_assets.h"
#include "app/libs/orvel_core/models/design_config.h"
#include "orvel_tools.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/app_builder_exception.h"

namespace {

using Json = nlohmann::ordered_json;

// The families the three style records of a design name (cleaned by the text-style writer).
void collectFamilies(QStringList &families, const DesignConfig &design)
{
    // An absent style record is read as an empty object, which adds nothing to the list.
    const auto add = [&](const auto &style) {
        FontsLoader::extractFontFamilies(families, style ? style->toJson() : Json::object());
    };
    add(design.designConfigBasic);
    add(design.designConfigClassic);
    add(design.designConfigModern);
}

// Works on the raw response JSON, so the "font_family" values arrive as the backend sent them,
// which download() needs because it treats them as paths. A style that is missing or not an object
// is skipped.
void collectStylePaths(QStringList &paths, const Json &config)
{
    for (const char *key : kDesignStyleKeys) {
        const auto it = config.find(key);
        if (it != config.end() && it->is_object())
            FontsLoader::extractFontFamilies(paths, *it);
    }
}

// Looks up a required member and checks its type with the given predicate, such as
// &Json::is_array. The result is a reference into `json`, which must outlive it. A missing key is
// reported as a null value, and typeError() must not return, since the iterator is dereferenced
// right after.
const Json &member(const Json &json, const char *key, bool (Json::*is)() const noexcept,
                   const char *expected)
{
    const auto it = json.find(key);
    if (it == json.end() || !((*it).*is)())
        DesignJson::typeError(key, expected, it == json.end() ? Json() : *it);
    return *it;
}

// The packaged font manifest: a list of {"family": ..., "fonts": [{"asset": ...}]}.
Json readManifest(const AppAssets &assets)
{
    // Malformed JSON throws here, before the check that the top level is a list.
    const Json manifest = Json::parse(assets.readText(AppAssets::fontManifest).toStdString());
    if (!manifest.is_array())
        DesignJson::typeError("FontManifest.json", "list", manifest);
    return manifest;
}

} // namespace

FontsLoader::Engine FontsLoader::systemEngine()
{
    Engine engine;
    engine.add = [](const QByteArray &bytes) {
        // Qt answers -1 for bytes it can't use as a font; that becomes the empty list by which
        // callers recognise a failure.
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    };
    engine.substitute = [](const QString &family, const QStringList &substitutes) {
        QFont::insertSubstitutions(family, substitutes);
    };
    engine.setDefaultFamily = [](const QString &family) {
        // A default font needs a GUI application; with a plain QCoreApplication, or no application
        // yet, the call does nothing.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setFont(QFont(family));
    };
    return engine;
}

FontsLoader::FontsLoader(const AppAssets &assets, Engine engine)
    : m_assets(assets)
    , m_engine(std::move(engine))
{}

void FontsLoader::registerPackagedFonts()
{
    for (const Json &entry : readManifest(m_assets)) {
        // An entry without "fonts" counts as having an empty list. value() throws when the entry
        // is not an object, so a malformed manifest ends the registration, whereas a single bad
        // font is only logged.
        for (const Json &font : entry.value("fonts", Json::array())) {
            const QString key = QString::fromStdString(font.value("asset", std::string()));
            if (const auto bytes = m_assets.readBytes(key);
                !bytes || m_engine.add(*bytes).isEmpty())
                logE(QStringLiteral("Failed register packaged font [%1]").arg(key));
        }
        // Entries without a family name are passed over until one has it. The name is kept
        // afterwards, so later entries, or a second call, don't replace it.
        if (m_defaultFamily.isEmpty())
            m_defaultFamily = QString::fromStdString(entry.value("family", std::string()));
    }
    if (m_defaultFamily.isEmpty())
        return;
    m_engine.setDefaultFamily(m_defaultFamily);
    m_engine.substitute(TextStyle::kFallbackFamily, {m_defaultFamily});
}

// Tries the sources in a fixed order for each family: manifest, packaged asset, local file, then
// the default family. The body awaits nothing, so the whole work is done on the calling thread
// before the caller gets the task back.
QCoro::Task<> FontsLoader::loadFonts(BuildConfig buildConfig)
{
    QStringList families;
    collectFamilies(families, buildConfig.generalConfig.designConfig);
    for (const Localization &localization : buildConfig.localizations) {
        collectFamilies(families, localization.designConfig);
        for (const Brand &brand : localization.brands)
            collectFamilies(families, brand.designConfig);
    }
    logI(QStringLiteral("Founded fonts {%1}").arg(families.join(QStringLiteral(", "))));

    const QStringList fontAssets =
        m_assets.keys().filter(QRegularExpression(QStringLiteral("^assets/fonts")));
    const Json manifest = readManifest(m_assets);
    const QString documents = documentsDir();
    const QStringList localFiles = localFontFiles(documents);

    for (const QString &family : std::as_const(families)) {
        // The test is a case-sensitive substring match: a manifest family "Brand Sans" also covers
        // a configured "Sans". A covered family needs no work here, as registerPackagedFonts()
        // handles the manifest fonts.
        const bool inManifest = std::any_of(manifest.begin(), manifest.end(), [&](const Json &e) {
            const auto it = e.find("family");
            return it != e.end() && it->is_string() &&
                   QString::fromStdString(it->get<std::string>()).contains(family);
        });
        if (inManifest) {
            logT(QStringLiteral("Skip font family %1 from FontManifest").arg(family));
            continue;
        }
        std::optional<QByteArray> bytes;
        const QString prefix = QStringLiteral("assets/fonts/") + family;
        // A prefix match, so "Inter" finds "assets/fonts/Inter-Bold.ttf". Only the first matching
        // asset is registered.
        const auto asset = std::find_if(fontAssets.cbegin(), fontAssets.cend(),
                                        [&](const QString &key) { return key.startsWith(prefix); });
        if (asset != fontAssets.cend()) {
            bytes = m_assets.readBytes(*asset);
        } else {
            logW(QStringLiteral("Not found asset for font family %1 trying load in local")
                     .arg(family));
            const auto local =
                std::find_if(localFiles.cbegin(), localFiles.cend(), [&](const QString &name) {
                    // Compares the name up to its first dot, so "Inter.ttf" serves the family
                    // "Inter" but "Inter-Bold.ttf" does not.
                    return name.section(QLatin1Char('.'), 0, 0) == family;
                });
            if (local != localFiles.cend()) {
                logI(QStringLiteral("Found local file for font family %1").arg(*local));
                QFile file(QDir(documents).filePath(*local));
                if (file.open(QIODevice::ReadOnly))
                    bytes = file.readAll();
            }
        }
        // No file, an unreadable file and rejected bytes all end as an empty list and lead to the
        // default family. If "Inter" is configured and the file reports "Inter Display", the first
        // is made to render with the second. With no default family known, an unresolved family is
        // left as it is.
        const QStringList registered = bytes ? m_engine.add(*bytes) : QStringList();
        // Styles name the family as configured; the file may call itself otherwise.
        if (!registered.isEmpty() && !registered.contains(family))
            m_engine.substitute(family, registered);
        else if (registered.isEmpty() && !m_defaultFamily.isEmpty())
            m_engine.substitute(family, {m_defaultFamily});
    }
    co_return;
}

// `host` and `response` are taken by value because the coroutine suspends during each download;
// `network` is a reference and must outlive the task. All paths are collected first, so a
// malformed response throws before anything is fetched or written.
QCoro::Task<> FontsLoader::download(QNetworkAccessManager &network, QString host,
                                    QByteArray response)
{
    const Json body = Json::parse(response.toStdString());
    DesignJson::requireObject(body, "response");
    QStringList paths;
    if (const auto general = body.find("general_config");
        general != body.end() && general->is_object()) {
        if (const auto config = general->find("config");
            config != general->end() && config->is_object())
            collectStylePaths(paths, *config);
    }
    // Unlike "general_config", which may be absent, "brands" and each brand's "config" and
    // "localizations" are required and throw when missing or of the wrong type. A localization's
    // own "config" is optional again.
    for (const Json &brand : member(body, "brands", &Json::is_array, "list")) {
        collectStylePaths(paths, member(brand, "config", &Json::is_object, "object"));
        for (const Json &localization : member(brand, "localizations", &Json::is_array, "list")) {
            if (const auto config = localization.find("config");
                config != localization.end() && config->is_object())
                collectStylePaths(paths, *config);
        }
    }
    OrvelTools::log(
        QStringLiteral("FontsLoader. Founded fonts [%1]").arg(paths.join(QStringLiteral(", "))));

    const QString documents = documentsDir();
    for (const QString &path : std::as_const(paths)) {
        // A value lacking a slash or a dot is taken as a bare family name with nothing to fetch:
        // "Inter" is skipped, "/fonts/Inter.ttf" goes on.
        if (!path.contains(QLatin1Char('/')) || !path.contains(QLatin1Char('.')))
            continue;
        OrvelTools::log(QStringLiteral("Trying load font ") + path);
        const QString name = safeFileName(path);
        QByteArray bytes;
        try {
            // The name is checked before the request, so a refused path causes no network traffic.
            // Either failure ends the whole loop; files saved for earlier paths stay on disk.
            if (name.isEmpty())
                throwError(QStringLiteral("Unsafe font file name"), path);
            bytes = co_await OrvelTools::loadFile(network, QStringLiteral("http://") + host, path);
        } catch (const std::exception &e) {
            throwError(QStringLiteral("Failed load font: [%1]").arg(path), e);
        }
        OrvelTools::log(QStringLiteral("Saving font %1 to assets").arg(path));
        // Only the last path segment names the file, so two paths ending in the same name share
        // one file and the later download overwrites the earlier.
        OrvelTools::saveFile(bytes, QDir(documents).filePath(name));
    }
}

void FontsLoader::extractFontFamilies(QStringList &list, const nlohmann::ordered_json &map)
{
    if (map.is_array()) {
        for (const Json &item : map)
            extractFontFamilies(list, item);
        return;
    }
    if (!map.is_object())
        return;
    for (const auto &[key, value] : map.items()) {
        // A "font_family" that is not a string falls through to the recursion, so an object or
        // list below it is still searched; other values end at the object check above.
        if (key == "font_family" && value.is_string()) {
            const QString family = QString::fromStdString(value.get<std::string>());
            if (!list.contains(family))
                list.append(family);
        } else {
            extractFontFamilies(list, value);
        }
    }
}

QStringList FontsLoader::localFontFiles(const QString &dir)
{
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    logI(QStringLiteral("Found %1 files in local dir").arg(files.size()));
    QStringList fonts;
    for (const QString &name : files) {
        const QStringList parts = name.split(QLatin1Char('.'));
        // Tests the second part rather than the last: "Inter.ttf" passes, "Inter.v2.ttf" and
        // "Inter.TTF" don't.
        if (parts.size() >= 2 &&
            (parts[1] == QLatin1String("ttf") || parts[1] == QLatin1String("otf"))) {
            logI(QStringLiteral("Found font %1 files in local dir").arg(name));
            fonts.append(name);
        }
    }
    return fonts;
}

QString FontsLoader::documentsDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Creates the directory when it is missing, so that listing it and saving into it can follow
    // directly.
    QDir().mkpath(dir);
    return dir;
}

QString FontsLoader::safeFileName(const QString &path)
{
    // Both separators are cut, one after the other: "x/a\b.ttf" first gives "a\b.ttf", then
    // "b.ttf". A path ending in a separator leaves an empty name, which is refused.
    QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char(':')) ||
        std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        return {};
    return name;
}
