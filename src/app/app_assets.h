#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The packaged assets, named by their keys ("assets/build_config.json"). They live in the
// application's resources; tests point the root at a directory of their own.
class AppAssets
{
public:
    static inline const QString buildConfig = QStringLiteral("assets/build_config.json");
    static inline const QString buildAssets = QStringLiteral("assets/build_assets.json");
    static inline const QString translate = QStringLiteral("assets/translate.txt");
    static inline const QString fontManifest = QStringLiteral("assets/FontManifest.json");
    static inline const QString fontsPrefix = QStringLiteral("assets/fonts");
    static inline const QString imagesPrefix = QStringLiteral("assets/images/");
    static inline const QString iconSettings = QStringLiteral("assets/icons/settings.32.svg");
    static inline const QString iconClose = QStringLiteral("assets/icons/close.32.svg");
    static inline const QString iconBug = QStringLiteral("assets/icons/bug.32.svg");
    static inline const QString iconBack = QStringLiteral("assets/icons/arrow_back.32.svg");
    static inline const QString iconPromoDone = QStringLiteral("assets/icons/promo_done.svg");
    static inline const QString imageProfileMale = QStringLiteral("assets/images/profile_male.svg");
    static inline const QString imageDishStub = QStringLiteral("assets/images/dish_stub.svg");

    // ":/" is the resource root.
    explicit AppAssets(QString root = QStringLiteral(":/"));

    // Absent when the asset does not exist or cannot be read.
    std::optional<QByteArray> readBytes(const QString &key) const;
    // The asset decoded as UTF-8; throws AppBuilderException when it is missing or not UTF-8.
    QString readText(const QString &key) const;
    // Every asset key under "assets/", sorted.
    QStringList keys() const;
    // The address QML loads the asset from ("qrc:/assets/..." or a file URL).
    QString url(const QString &key) const;

private:
    QString path(const QString &key) const;

    QString m_root;
};
