/*
 * Turns a role into a concrete font and colour. The member name is picked by style and theme and
 * then looked up in the style's record, the text style first and the colour second. A name the
 * record lacks leaves the whole role without a result, while a part the role does not define keeps
 * its default.
 */
#include "design_role.h"

#include "app/libs/orvel_core/models/design_style_optional.h"

const char *DesignRole::Members::pick(Style style, bool dark) const
{
    const Member &member = style == DesignStyle::Classic  ? classic
                           : style == DesignStyle::Modern ? modern
                                                          : basic;
    return dark ? member.dark : member.light;
}

std::optional<DesignTextStyle> DesignRole::resolve(const DesignStyleOptional &record, Style style,
                                                   bool dark, double fontScale) const
{
    DesignTextStyle result;
    if (text) {
        const auto textStyle = record.textStyle(QString::fromLatin1(text->pick(style, dark)));
        if (!textStyle)
            return std::nullopt;
        // The role's own size fills in before scaling. With 60 and a scale of 0.5 the result is
        // 30; without it scaledBy would start from 14 and give 7.
        const TextStyle sized = textStyle->fontSize || !text->unsetFontSize
                                    ? *textStyle
                                    : textStyle->withFontSize(*text->unsetFontSize);
        result = DesignTextStyle::from(sized.scaledBy(fontScale));
    }
    if (color) {
        const QString member = QString::fromLatin1(color->pick(style, dark));
        if (member.startsWith(QLatin1Char('#'))) {
            result.color = DesignColor::parse(member).toQColor();
        } else {
            const auto value = record.color(member);
            if (!value)
                return std::nullopt;
            result.color = value->toQColor();
        }
    }
    return result;
}
