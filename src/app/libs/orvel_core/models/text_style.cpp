/*
 * Builds text styles from code or JSON, writes them back and derives resized copies. The JSON form
 * gives letter spacing as a percentage of the size, so fromJson and toJson convert in opposite
 * directions and both need the size for it. Weight and width are held as font variations under
 * their axis tags and are looked up through variation.
 */
#include "text_style.h"

#include "design_json.h"
#include "json_format_error.h"

namespace {
const QString kWeight = QStringLiteral("wght");
const QString kWidth = QStringLiteral("wdth");
} // namespace

TextStyle TextStyle::make(const QString &family, double size, std::optional<double> spacing,
                          double height, std::optional<double> weight, std::optional<double> width)
{
    TextStyle style;
    style.fontFamily = family;
    style.fontSize = size;
    style.letterSpacing = spacing;
    style.height = height;
    // Weight goes in before width, as in fromJson: the defaulted comparison looks at the list in
    // order, so a different order would make equal styles differ.
    if (weight)
        style.fontVariations.append({kWeight, *weight});
    if (width)
        style.fontVariations.append({kWidth, *width});
    return style;
}

TextStyle TextStyle::fromJson(const nlohmann::ordered_json &json)
{
    TextStyle style;
    const auto family = DesignJson::read<QString>(json, "font_family");
    if (!family)
        throw JsonFormatError(QStringLiteral("Text style without font_family"));
    style.fontFamily = cleanFamily(*family);
    style.fontSize = DesignJson::read<double>(json, "size");
    const auto spacingPercent = DesignJson::read<double>(json, "letter_spacing");
    // A size of 20 with a spacing of 5 gives 20 * 5 / 100 = 1 pixel. Without a size the percentage
    // has no base, and the spacing stays unset.
    if (style.fontSize && spacingPercent)
        style.letterSpacing = *style.fontSize * *spacingPercent / 100;
    style.height = DesignJson::read<double>(json, "height");
    if (const auto weight = DesignJson::read<double>(json, "weight"))
        style.fontVariations.append({kWeight, *weight});
    if (const auto width = DesignJson::read<double>(json, "width"))
        style.fontVariations.append({kWidth, *width});
    return style;
}

nlohmann::ordered_json TextStyle::toJson() const
{
    const auto orNull = [](std::optional<double> v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    };
    std::optional<double> spacingPercent;
    // The reverse of fromJson: 1 pixel at size 20 is written as 5.
    if (fontSize && letterSpacing)
        spacingPercent = *letterSpacing / *fontSize * 100;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["size"] = orNull(fontSize);
    json["height"] = orNull(height);
    json["font_family"] = fontFamily.toStdString();
    json["letter_spacing"] = orNull(spacingPercent);
    // An axis that is not set leaves no key at all, while an unset size, height or spacing is
    // written as null.
    if (const auto weight = variation(kWeight))
        json["weight"] = *weight;
    if (const auto width = variation(kWidth))
        json["width"] = *width;
    return json;
}

QString TextStyle::cleanFamily(const QString &text)
{
    QString family = text;
    // The folders are cut off first, so that a dot in a folder name does not end the family early.
    const qsizetype slash = family.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        family = family.mid(slash + 1);
    // Cuts at the first dot, not the last: "fonts/Name.var.ttf" gives "Name".
    const qsizetype dot = family.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        family = family.left(dot);
    return family;
}

std::optional<double> TextStyle::variation(const QString &axis) const
{
    std::optional<double> result;
    for (const Variation &v : fontVariations) {
        if (v.axis == axis)
            result = v.value;
    }
    return result;
}

TextStyle TextStyle::withFontSize(double size) const
{
    TextStyle copy = *this;
    copy.fontSize = size;
    return copy;
}

TextStyle TextStyle::scaledBy(double fontScale) const
{
    // Only the size is scaled; the letter spacing keeps its pixel value. A style without a size at
    // a scale of 1.5 gets 14 * 1.5 = 21.
    return withFontSize(fontSize.value_or(kDefaultFontSize) * fontScale);
}
