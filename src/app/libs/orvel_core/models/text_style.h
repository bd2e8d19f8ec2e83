#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// A text style of the design records. In JSON the letter spacing is a percentage of the size;
// in memory it is in logical pixels. Font variations carry the variable-font axes.
class TextStyle
{
public:
    struct Variation
    {
        QString axis;
        double value = 0;
        bool operator==(const Variation &) const = default;
    };

    static inline const QString kFallbackFamily = QStringLiteral("Pragmatica");
    static constexpr double kDefaultFontSize = 14;

    std::optional<double> fontSize;
    std::optional<double> letterSpacing;
    std::optional<double> height;
    QString fontFamily;
    QList<Variation> fontVariations;
    QStringList fontFamilyFallback{kFallbackFamily};

    // The built-in styles give the spacing in pixels already.
    static TextStyle make(const QString &family, double size, std::optional<double> spacing,
                          double height, std::optional<double> weight = std::nullopt,
                          std::optional<double> width = std::nullopt);
    // Throws JsonFormatError when "font_family" is missing or not a text.
    static TextStyle fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // "fonts/Pragmatica-Regular.ttf" -> "Pragmatica-Regular".
    static QString cleanFamily(const QString &text);
    // The last variation on the axis wins.
    std::optional<double> variation(const QString &axis) const;
    TextStyle withFontSize(double size) const;
    // The size (14 when none) times the font scale.
    TextStyle scaledBy(double fontScale) const;

    bool operator==(const TextStyle &) const = default;
};
