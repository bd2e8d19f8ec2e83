/*
 * Keeps one table of the colour types and answers from it which types are colours, what tag marks
 * them and which design member they take. colorEntry() is the shared lookup, and its null for a
 * type without a row is what isColor(), tag() and designMember() build on. name() spells out the
 * non-colour types itself before turning to the table.
 */
#include "text_item_type.h"

namespace {

// One colour type with its three spellings, which differ in form: generalV2 has the tag
// "@GENERAL_V2@", and plain_1 has the member "plain1". Row order matters too, since colors() hands
// it on and ToolsRichText::splitByColors() cuts in that order.
struct ColorEntry
{
    TextItemType type;
    const char *name;
    const char *tag;
    const char *member;
};

// clang-format off
constexpr ColorEntry kColors[] = {
    {TextItemType::plain_1, "plain_1", "@PLAIN_1@", "plain1"},
    {TextItemType::plain_2, "plain_2", "@PLAIN_2@", "plain2"},
    {TextItemType::basic_1, "basic_1", "@BASIC_1@", "basic1"},
    {TextItemType::basic_2, "basic_2", "@BASIC_2@", "basic2"},
    {TextItemType::basic_3, "basic_3", "@BASIC_3@", "basic3"},
    {TextItemType::dark_1, "dark_1", "@DARK_1@", "dark1"},
    {TextItemType::dark_2, "dark_2", "@DARK_2@", "dark2"},
    {TextItemType::superdark, "superdark", "@SUPERDARK@", "superdark"},
    {TextItemType::light, "light", "@LIGHT@", "light"},
    {TextItemType::general, "general", "@GENERAL@", "general"},
    {TextItemType::generalV2, "generalV2", "@GENERAL_V2@", "generalV2"},
    {TextItemType::secondary, "secondary", "@SECONDARY@", "secondary"},
    {TextItemType::secondaryV2, "secondaryV2", "@SECONDARY_V2@", "secondaryV2"},
    {TextItemType::tertiary, "tertiary", "@TERTIARY@", "tertiary"},
    {TextItemType::green, "green", "@GREEN@", "green"},
    {TextItemType::error, "error", "@ERROR@", "error"},
    {TextItemType::success, "success", "@SUCCESS@", "success"},
    {TextItemType::hint, "hint", "@HINT@", "hint"},
};
// clang-format on

const ColorEntry *colorEntry(TextItemType type)
{
    for (const ColorEntry &entry : kColors) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

} // namespace

const QList<TextItemType> &TextItemTypes::colors()
{
    // Built from the table on the first call and then kept, so callers can hold on to the returned
    // reference.
    static const QList<TextItemType> colors = [] {
        QList<TextItemType> list;
        for (const ColorEntry &entry : kColors)
            list.append(entry.type);
        return list;
    }();
    return colors;
}

bool TextItemTypes::isColor(TextItemType type)
{
    return colorEntry(type) != nullptr;
}

QString TextItemTypes::name(TextItemType type)
{
    switch (type) {
    case TextItemType::text:
        return QStringLiteral("text");
    case TextItemType::promocode:
        return QStringLiteral("promocode");
    case TextItemType::accent:
        return QStringLiteral("accent");
    case TextItemType::url:
        return QStringLiteral("url");
    case TextItemType::email:
        return QStringLiteral("email");
    // The entry is used without a null test, so a new enumerator needs either a case above or a
    // row in kColors.
    default:
        return QString::fromLatin1(colorEntry(type)->name);
    }
}

QString TextItemTypes::tag(TextItemType color)
{
    const ColorEntry *entry = colorEntry(color);
    // A type that is not a colour gives a null string.
    return entry ? QString::fromLatin1(entry->tag) : QString();
}

QString TextItemTypes::designMember(TextItemType color)
{
    const ColorEntry *entry = colorEntry(color);
    return entry ? QString::fromLatin1(entry->member) : QString();
}
