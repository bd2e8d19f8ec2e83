/*
 * Maps the colour theme to its text and back; both functions must keep to the same two words.
 */
#include "color_theme.h"

std::optional<ColorTheme> colorThemeFromText(const QString &text)
{
    if (text == QLatin1String("light"))
        return ColorTheme::light;
    // The comparison is case-sensitive, so "Dark" ends up as no theme.
    if (text == QLatin1String("dark"))
        return ColorTheme::dark;
    return std::nullopt;
}

QString colorThemeText(ColorTheme theme)
{
    return theme == ColorTheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}
