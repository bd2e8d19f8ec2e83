/*
 * Turns a stored text style into a ready font plus line-height numbers. from() resolves the
 * optional values once, and fontAt() later derives variants from a copy of that font, so families
 * and letter spacing carry over.
 */
#include "design_text_style.h"

#include <algorithm>
#include <cmath>

#include "app/libs/orvel_core/models/text_style.h"

DesignTextStyle DesignTextStyle::from(const TextStyle &style, const QColor &color)
{
    DesignTextStyle result;
    result.fontSize = style.fontSize.value_or(TextStyle::kDefaultFontSize);
    result.lineHeight = style.height.value_or(1);
    // Uses the unrounded size: 15.5 with a factor of 2 gives 31, although the font itself gets 16
    // pixels.
    result.pixelLineHeight = result.fontSize * result.lineHeight;
    result.color = color;

    QStringList families{style.fontFamily};
    families.append(style.fontFamilyFallback);
    result.font.setFamilies(families);
    // Qt does not accept a pixel size of zero or below, so 0.3, which rounds to 0, is raised to 1.
    result.font.setPixelSize(std::max(1, int(std::lround(result.fontSize))));
    // The variable-font axes map to what a static face offers: weight and stretch.
    if (const auto weight = style.variation(QStringLiteral("wght")))
        result.font.setWeight(QFont::Weight(std::clamp(int(std::lround(*weight)), 1, 1000)));
    if (const auto width = style.variation(QStringLiteral("wdth")))
        result.font.setStretch(std::clamp(int(std::lround(*width)), 1, 4000));
    if (style.letterSpacing)
        result.font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    return result;
}

QFont DesignTextStyle::fontAt(qreal pixelSize, int weight, int width) const
{
    QFont result = font;
    result.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    if (weight > 0)
        result.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    if (width > 0)
        result.setStretch(std::clamp(width, 1, 4000));
    return result;
}
