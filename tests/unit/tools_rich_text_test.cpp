/*
 * Checks how a promotion name written with inline markers is turned into a list of typed text
 * runs, and how dish names get spaces that do not break inside prices. A name is cut to its line
 * limit before its markers are read; hidden parts vanish, and code and colour pairs become runs
 * with plain text between them. The expected lists give the final runs in order, so a change in
 * splitting, trimming or marker precedence shows up as a different list.
 */
#include <gtest/gtest.h>

#include "app/models/app_context/promotion.h"
#include "app/tools/tools_rich_text.h"

namespace {

using T = TextItemType;

struct NameCase
{
    const char *title;
    const char *name;
    // Zero does not mean no lines: names with 0 still come out with their text.
    int maxLines;
    QList<TextItem> items;
};

// GoogleTest finds this overload by argument type and prints the title for a failing row rather
// than the raw bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.title;
}

// Turns the runs into readable text for the failure message, which is built only if the comparison
// fails.
std::string describe(const QList<TextItem> &items)
{
    QStringList texts;
    for (const TextItem &item : items)
        texts.append(item.toString());
    return texts.join(QStringLiteral(", ")).toStdString();
}

class PromotionNameMarkupTest : public ::testing::TestWithParam<NameCase>
{};

} // namespace

TEST_P(PromotionNameMarkupTest, NameBecomesTheseRuns)
{
    const NameCase &c = GetParam();
    const Promotion promotion(QString::fromUtf8(c.name), {}, {});
    const QList<TextItem> items = ToolsRichText::nameTextItems(promotion, c.maxLines);
    EXPECT_EQ(items, c.items) << describe(items);
}

// The outer pair wins: a colour tag inside a code pair, or inside another colour pair, is literal
// text. Hiding is greedy, from the first marker to the last, so А!hide!1!hide!Б!hide!2!hide!В
// loses Б too. An unclosed code marker takes the rest of the name, but with nothing after it the
// marker stays as text. A written-out backslash n and a slash n both count as line breaks.
INSTANTIATE_TEST_SUITE_P(
    Markup, PromotionNameMarkupTest,
    ::testing::Values(
        NameCase{"plain", "Скидка на пиццу", 3, {{"Скидка на пиццу", T::text, {}}}},
        NameCase{"code and colour",
                 "Скидка !code!PIZZA!code! на @GENERAL@пиццу@GENERAL@",
                 3,
                 {{"Скидка ", T::text, {}},
                  {"PIZZA", T::promocode, {}},
                  {" на ", T::text, {}},
                  {"пиццу", T::general, {}}}},
        NameCase{"hidden part spans lines",
                 "Акция!hide! служебное\\nещё!hide! дня",
                 0,
                 {{"Акция дня", T::text, {}}}},
        NameCase{"hidden from first to last marker",
                 "А!hide!1!hide!Б!hide!2!hide!В",
                 0,
                 {{"АВ", T::text, {}}}},
        NameCase{"lone hide marker stays text", "А!hide!Б", 0, {{"А!hide!Б", T::text, {}}}},
        NameCase{"colour tags inside a code stay literal",
                 "!code!@GENERAL@X@GENERAL@!code!",
                 0,
                 {{"@GENERAL@X@GENERAL@", T::promocode, {}}}},
        NameCase{"tags do not nest",
                 "@GENERAL@а @ERROR@б@ERROR@@GENERAL@",
                 0,
                 {{"а @ERROR@б@ERROR@", T::general, {}}}},
        NameCase{"small letters are recognised",
                 "x @general@y@general@ !Code!Z!CODE!",
                 0,
                 {{"x ", T::text, {}},
                  {"y", T::general, {}},
                  {" ", T::text, {}},
                  {"Z", T::promocode, {}}}},
        NameCase{"unclosed code runs to the end",
                 "Код: !code!ABC",
                 0,
                 {{"Код: ", T::text, {}}, {"ABC", T::promocode, {}}}},
        NameCase{"marker at the end only stays as written",
                 "Текст!code!",
                 0,
                 {{"Текст!code!", T::text, {}}}},
        NameCase{"an empty colour pair stays as written",
                 "@HINT@@HINT@",
                 0,
                 {{"@HINT@@HINT@", T::text, {}}}},
        NameCase{
            "general v2 is not general", "@GENERAL_V2@a@GENERAL_V2@", 0, {{"a", T::generalV2, {}}}},
        NameCase{"unknown tags and html are text",
                 "<b>@PINK@x@PINK@</b> <img src=x> &amp;",
                 0,
                 {{"<b>@PINK@x@PINK@</b> <img src=x> &amp;", T::text, {}}}},
        NameCase{"every colour in turn",
                 "@PLAIN_1@a@PLAIN_1@@SECONDARY_V2@b@SECONDARY_V2@@SUPERDARK@c@SUPERDARK@",
                 0,
                 {{"a", T::plain_1, {}}, {"b", T::secondaryV2, {}}, {"c", T::superdark, {}}}},
        NameCase{"empty code pair and blanks dropped, written break made real",
                 "!code!!code!  Первая\\nвторая",
                 3,
                 {{"Первая\nвторая", T::text, {}}}},
        NameCase{"leading code on a line of its own",
                 "!code!SALE!code! Скидка",
                 3,
                 {{"SALE", T::promocode, {}}, {" \nСкидка", T::text, {}}}},
        NameCase{"lines beyond the limit cut before the markup is read",
                 "один/nдва/nтри @GENERAL@четыре",
                 2,
                 {{"один\nдва", T::text, {}}}}));

TEST(ToolsRichTextTest, TextItemTellsItsParts)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((TextItem{QStringLiteral("пиццу"), T::generalV2, {}}).toString(),
              QStringLiteral("TextItem(text[пиццу] type[generalV2] args[])"));
}

TEST(ToolsRichTextTest, EighteenColourTypesInTagOrder)
{
    const QList<TextItemType> &colors = TextItemTypes::colors();
    ASSERT_EQ(colors.size(), 18);
    EXPECT_EQ(colors.front(), T::plain_1);
    EXPECT_EQ(colors.back(), T::hint);
    EXPECT_EQ(TextItemTypes::tag(T::secondaryV2), QStringLiteral("@SECONDARY_V2@"));
    EXPECT_EQ(TextItemTypes::designMember(T::basic_2), QStringLiteral("basic2"));
    EXPECT_FALSE(TextItemTypes::isColor(T::promocode));
}

TEST(ToolsRichTextTest, ALongNameWithManyMarkersStaysLinear)
{
    QString name;
    // The code marker occurs an even number of times, so the last one closes a pair. A matcher
    // that rescans the name for each marker would make about a thousand passes over it.
    for (int i = 0; i < 1000; ++i)
        name += QStringLiteral("!code!К@GENERAL@");
    const QList<TextItem> items = ToolsRichText::nameTextItems(Promotion(name, {}, {}), 0);
    ASSERT_FALSE(items.isEmpty());
    // Joining the run texts makes the count independent of where the name was split.
    QString joined;
    for (const TextItem &item : items)
        joined += item.text;
    // Every marker pair is consumed; nothing of the text is lost.
    EXPECT_EQ(joined.count(QStringLiteral("К")), 1000);
}

struct DishCase
{
    const char *name;
    const char *shown;
};

class DishNameTest : public ::testing::TestWithParam<DishCase>
{};

TEST_P(DishNameTest, PricesHoldTogether)
{
    EXPECT_EQ(ToolsRichText::prepareDishName(QString::fromUtf8(GetParam().name)),
              QString::fromUtf8(GetParam().shown));
}

// The escape takes exactly four hex digits, so 00A0500 is a no-break space and then 500. The space
// before the currency sign and those between the digits in front of it are replaced. The space
// after the sign stays ordinary, so 1 2 ₽ 3 ₽ may still wrap between its two prices, and 300 г has
// no sign and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Names, DishNameTest,
    ::testing::Values(DishCase{"Сет 2 500 ₽", "Сет 2\u00A0500\u00A0₽"},
                      DishCase{"Пирожок 90 ₽ и морс",
                               "Пирожок 90\u00A0₽ и морс"},
                      DishCase{"Борщ 300 г", "Борщ 300 г"},
                      DishCase{"1 2 ₽ 3 ₽", "1\u00A02\u00A0₽ 3\u00A0₽"}));
