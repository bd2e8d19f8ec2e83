#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include "app/libs/orvel_core/models/build_config.h"

class AppAssets;
class QNetworkAccessManager;

// Makes sure every font family the build configuration names is known to the text engine: from
// the packaged fonts of the font manifest, from a font asset "assets/fonts/<family>...", or from
// a font file an earlier backend configuration saved into the documents directory. A family
// found nowhere renders in the packaged default font.
class FontsLoader
{
public:
    // The text engine's side, replaceable in tests.
    struct Engine
    {
        // Registers font bytes; answers the families found in them (empty on failure).
        std::function<QStringList(const QByteArray &bytes)> add;
        // Renders `family` with the first of `substitutes` that exists.
        std::function<void(const QString &family, const QStringList &substitutes)> substitute;
        std::function<void(const QString &family)> setDefaultFamily;
    };
    static Engine systemEngine();

    // `assets` holds the packaged fonts and their manifest.
    explicit FontsLoader(const AppAssets &assets, Engine engine = systemEngine());

    // Registers the fonts the font manifest lists; its first family becomes the application's
    // default font and stands in for the styles' fallback family.
    void registerPackagedFonts();
    QCoro::Task<> loadFonts(BuildConfig buildConfig);
    // Saves the font files a configuration backend response names into the documents directory,
    // fetched over `network`.
    static QCoro::Task<> download(QNetworkAccessManager &network, QString host,
                                  QByteArray response);
    // Adds every "font_family" text found at any depth of `map` that `list` lacks.
    static void extractFontFamilies(QStringList &list, const nlohmann::ordered_json &map);

    // The files directly in `dir` whose name has "ttf" or "otf" as its second "."-part.
    static QStringList localFontFiles(const QString &dir);
    static QString documentsDir();
    // The path's last segment when it is a plain file name that stays inside a directory;
    // empty for "", ".", ".." and names with drive or directory parts.
    static QString safeFileName(const QString &path);

private:
    const AppAssets &m_assets;
    QString m_defaultFamily;
    Engine m_engine;
};
