#pragma once

#include <QList>
#include <QString>

// What a run of a promotion name is: plain text, a promo code, or a text with a coloured
// highlight behind it (the colour types, named after the design colour they take).
enum class TextItemType {
    text,
    promocode,
    accent,
    url,
    email,
    plain_1,
    plain_2,
    basic_1,
    basic_2,
    basic_3,
    dark_1,
    dark_2,
    superdark,
    light,
    general,
    generalV2,
    secondary,
    secondaryV2,
    tertiary,
    green,
    error,
    success,
    hint,
};

namespace TextItemTypes {

// The 18 colour types, in the order their tags are split.
const QList<TextItemType> &colors();
bool isColor(TextItemType type);
// "plain_1", "generalV2"...: the type's own name.
QString name(TextItemType type);
// The tag that marks a colour type in a promotion name: "@PLAIN_1@", "@GENERAL_V2@"...
QString tag(TextItemType color);
// The design colour member a colour type is highlighted with: "plain1", "generalV2"...
QString designMember(TextItemType color);

} // namespace TextItemTypes
