#pragma once

#include <vector>

#include <QString>

#include "text_style.h"

// The keys one design style understands, with its built-in values: text styles (the same in
// the default and both presets) and colours (default, light preset, dark preset). The order is
// the field order and the order `toJson` writes.
struct DesignStyleSchema
{
    struct TextEntry
    {
        const char *key;
        const char *member;
        TextStyle value;
    };
    struct ColorEntry
    {
        const char *key;
        const char *member;
        quint32 defaultValue;
        quint32 light;
        quint32 dark;
    };

    QString name;
    std::vector<TextEntry> textStyles;
    std::vector<ColorEntry> colors;
    // Only the plain classic record starts with an (empty) "languages" map.
    bool defaultHasLanguages = false;

    // Index of the entry whose JSON key or member name is `name`; -1 when the style lacks it.
    int textIndex(QStringView name) const;
    int colorIndex(QStringView name) const;
};
