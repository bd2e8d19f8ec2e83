/*
 * Covers three sets of display rules: how dishes and promotions are split into pages, which text
 * colours each design style highlights, and how the largest fitting font size is searched for. The
 * page tests number their dishes and promotions, and describe() turns the built pages into short
 * strings that a table can hold. The font tests pass a predicate in place of real text measuring.
 */
#include <gtest/gtest.h>

#include "app/view_rules/font_size_search.h"
#include "app/view_rules/promo_bar_pages.h"
#include "app/view_rules/promo_highlight.h"

namespace {

// The number is the part after the space in the name; describe() cuts it out again with section('
// ', 1), so the prefix must stay a single word.
Recommendation dish(int n)
{
    return Recommendation(QStringLiteral("Блюдо %1").arg(n), {}, {}, Decimal(), Decimal(), {});
}

Promotion promotion(int n)
{
    return Promotion(QStringLiteral("Акция %1").arg(n), {}, {});
}

// "R1-4", "R5", "P1": what each page holds.
QStringList describe(const QList<PromoBarPage> &pages)
{
    QStringList found;
    for (const PromoBarPage &page : pages) {
        if (page.isPromotion()) {
            found.append(QStringLiteral("P") + page.promotion->name().section(' ', 1));
            continue;
        }
        QStringList dishes;
        for (const Recommendation &recommendation : page.recommendations)
            dishes.append(recommendation.name().section(' ', 1));
        // Dish numbers are joined by commas, so a full page reads R1,2,3,4.
        found.append(QStringLiteral("R") + dishes.join(','));
    }
    return found;
}

struct PagesCase
{
    int dishes;
    int promotions;
    QStringList pages;
};

class PromoBarPagesTest : public ::testing::TestWithParam<PagesCase>
{};

} // namespace

// All dish pages come before the first promotion, although build() takes the promotions as its
// first argument.
TEST_P(PromoBarPagesTest, DishesInFoursComeBeforeEachPromotion)
{
    QList<Recommendation> recommendations;
    for (int i = 1; i <= GetParam().dishes; ++i)
        recommendations.append(dish(i));
    QList<Promotion> promotions;
    for (int i = 1; i <= GetParam().promotions; ++i)
        promotions.append(promotion(i));
    EXPECT_EQ(describe(PromoBarPage::build(promotions, recommendations)), GetParam().pages);
}

// Five dishes give a page of four and a page of one, then each promotion has a page to itself.
// Exactly four dishes leave no empty page behind them, and empty input gives no pages.
INSTANTIATE_TEST_SUITE_P(Pages, PromoBarPagesTest,
                         ::testing::Values(PagesCase{5, 2, {"R1,2,3,4", "R5", "P1", "P2"}},
                                           PagesCase{0, 1, {"P1"}}, PagesCase{4, 0, {"R1,2,3,4"}},
                                           PagesCase{9, 0, {"R1,2,3,4", "R5,6,7,8", "R9"}},
                                           PagesCase{0, 0, {}}));

TEST(PromoHighlightTest, EachStyleHighlightsOnlyTheColoursItOffers)
{
    using T = TextItemType;
    using S = DesignRole::Style;
    // The expected member name for one colour under each style. An empty string means that the
    // style does not highlight that colour: light has a name only under Basic, while promocode and
    // text have none at all.
    struct Row
    {
        TextItemType color;
        const char *basic;
        const char *classic;
        const char *modern;
    };
    // clang-format off
    const Row rows[] = {
        {T::plain_1, "plain1", "plain1", "plain1"},
        {T::plain_2, "plain2", "", ""},
        {T::basic_1, "basic1", "basic1", "basic1"},
        {T::basic_2, "basic2", "basic2", "basic2"},
        {T::basic_3, "basic3", "basic3", "basic3"},
        {T::dark_1, "dark1", "dark1", "dark1"},
        {T::dark_2, "", "dark2", ""},
        {T::superdark, "superdark", "superdark", ""},
        {T::light, "light", "", ""},
        {T::general, "general", "general", "general"},
        {T::generalV2, "generalV2", "", ""},
        {T::secondary, "secondary", "secondary", "secondary"},
        {T::secondaryV2, "secondaryV2", "", ""},
        {T::tertiary, "", "tertiary", "tertiary"},
        {T::green, "green", "", "green"},
        {T::error, "error", "error", "error"},
        {T::success, "success", "success", "success"},
        {T::hint, "", "hint", ""},
        {T::promocode, "", "", ""},
        {T::text, "", "", ""},
    };
    // clang-format on
    for (const Row &row : rows) {
        // Printed on failure, since the row number alone would not show which colour went wrong.
        const QString name = TextItemTypes::name(row.color);
        EXPECT_EQ(PromoHighlight::member(row.color, S::Basic), QLatin1String(row.basic))
            << name.toStdString();
        EXPECT_EQ(PromoHighlight::member(row.color, S::Classic), QLatin1String(row.classic))
            << name.toStdString();
        EXPECT_EQ(PromoHighlight::member(row.color, S::Modern), QLatin1String(row.modern))
            << name.toStdString();
    }
}

TEST(FontSizeSearchTest, TakesTheStyleSizeWhenItFits)
{
    QList<qreal> tried;
    // The given size is tried first and returned as it is, even when it is not whole. The list of
    // tried sizes proves that the search stops there.
    EXPECT_EQ(FontSizeSearch::largestFitting(44.5,
                                             [&](qreal size) {
                                                 tried.append(size);
                                                 return true;
                                             }),
              44.5);
    EXPECT_EQ(tried, QList<qreal>{44.5});
}

TEST(FontSizeSearchTest, FindsTheLargestWholeSizeFromHalfUpThatFits)
{
    // With a limit of 30 the size 40.5 is refused, 30 fits and 31 does not, so 30 is the answer.
    // The limits lie near both ends of the range, which runs from half the size, 20.25, up to 40,
    // the largest whole size below 40.5.
    for (const int limit : {22, 23, 30, 39, 40}) {
        EXPECT_EQ(FontSizeSearch::largestFitting(40.5, [&](qreal size) { return size <= limit; }),
                  limit)
            << limit;
    }
}

TEST(FontSizeSearchTest, FallsBackToHalfTheSizeWhenNothingFits)
{
    // Half of 41 is 20.5, and the result is cut to 20. It is returned although the predicate
    // refused everything, so a caller cannot take the result as proof that the text fits.
    EXPECT_EQ(FontSizeSearch::largestFitting(41, [](qreal) { return false; }), 20);
}
