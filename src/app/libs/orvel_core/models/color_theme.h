#pragma once

#include <optional>

#include <QString>

enum class ColorTheme { light, dark };

// "light" and "dark" exactly; any other text is no theme.
std::optional<ColorTheme> colorThemeFromText(const QString &text);
QString colorThemeText(ColorTheme theme);
