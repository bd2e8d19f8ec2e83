/*
 * Pins the text and rounding of prices and counters, table by table. Decimal prices keep their
 * exact digits, prices given as double are cut to two places, and counters are rounded to a given
 * number of places and then grouped. The tables hold the input and the text to be shown, and the
 * parameterised tests run one row at a time, so a failing row does not hide the others.
 */
#include <gtest/gtest.h>

#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/view_rules/counter_text.h"

namespace {

// The value is text, so Decimal::parse gets the exact digits and no binary rounding creeps in.
struct FormatCase
{
    const char *value;
    const char *optionalDot;
    const char *twoAfterDot;
};

class DecimalPriceText : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(DecimalPriceText, GroupsThousandsAndDropsZeroKopecks)
{
    const ToolsMapperDecimal mapper;
    const Decimal value = Decimal::parse(GetParam().value);
    EXPECT_EQ(mapper.roundPrice_optionalDot(value), QString::fromUtf8(GetParam().optionalDot));
    EXPECT_EQ(mapper.roundPrice_twoAfterDot(value), QString::fromUtf8(GetParam().twoAfterDot));
}

INSTANTIATE_TEST_SUITE_P(
    Values, DecimalPriceText,
    ::testing::Values(FormatCase{"0", "0", "0.00"}, FormatCase{"5", "5", "5.00"},
                      FormatCase{"1250", "1 250", "1 250.00"},
                      FormatCase{"1250.5", "1 250.50", "1 250.50"},
                      FormatCase{"1234567.05", "1 234 567.05", "1 234 567.05"},
                      FormatCase{"12.30", "12.30", "12.30"},
                      // Nothing is rounded: extra digits stay.
                      FormatCase{"12.345", "12.345", "12.345"},
                      FormatCase{"-1250", "-1 250", "-1 250.00"},
                      FormatCase{"-120", "-120", "-120.00"},
                      FormatCase{"-1234567.5", "-1 234 567.50", "-1 234 567.50"},
                      FormatCase{"100", "100", "100.00"}, FormatCase{"0.5", "0.50", "0.50"}));

struct RoundCase
{
    const char *value;
    RoundingRule rule;
    const char *rounded;
};

class RoundingByRule : public ::testing::TestWithParam<RoundCase>
{};

TEST_P(RoundingByRule, RoundsToWholeUnits)
{
    EXPECT_EQ(ToolsMapperDecimal().roundByRule(Decimal::parse(GetParam().value), GetParam().rule),
              Decimal::parse(GetParam().rounded));
}

// Up and down follow the number line, not the distance from zero: -12.5 goes down to -13 and up to
// -12. Whole values do not move, and none keeps the fraction.
INSTANTIATE_TEST_SUITE_P(Rules, RoundingByRule,
                         ::testing::Values(RoundCase{"99.01", RoundingRule::up, "100"},
                                           RoundCase{"99.99", RoundingRule::down, "99"},
                                           RoundCase{"99.99", RoundingRule::none, "99.99"},
                                           RoundCase{"12.01", RoundingRule::up, "13"},
                                           RoundCase{"-12.5", RoundingRule::down, "-13"},
                                           RoundCase{"-12.5", RoundingRule::up, "-12"},
                                           RoundCase{"-0.5", RoundingRule::down, "-1"},
                                           RoundCase{"1500", RoundingRule::down, "1500"},
                                           RoundCase{"1500", RoundingRule::up, "1500"}));

// The value is judged as rounded to two places: 150.004 becomes 150.00 and needs no fraction,
// 150.005 becomes 150.01 and needs two places, and -0.995 becomes -1.00, so the answer is 0.
TEST(ToolsMapperDecimal, DecimalPlacesAreTwoOnlyWhenKopecksRemainAfterRounding)
{
    const ToolsMapperDecimal mapper;
    EXPECT_EQ(mapper.decimalPlaces(Decimal::parse("150.5")), 2);
    EXPECT_EQ(mapper.decimalPlaces(Decimal::parse("150")), 0);
    EXPECT_EQ(mapper.decimalPlaces(Decimal::parse("150.004")), 0);
    EXPECT_EQ(mapper.decimalPlaces(Decimal::parse("150.005")), 2);
    EXPECT_EQ(mapper.decimalPlaces(Decimal::parse("-0.995")), 0);
}

struct PointsCase
{
    double value;
    const char *optionalDot;
};

class RealPriceText : public ::testing::TestWithParam<PointsCase>
{};

// Unlike the Decimal mapper, this one drops the digits after the second place: 12.349 gives 12.34,
// and -0.001 gives 0 without a minus sign.
TEST_P(RealPriceText, CutsToKopecksInsteadOfRounding)
{
    EXPECT_EQ(ToolsMapper().roundPrice_optionalDot(GetParam().value),
              QString::fromUtf8(GetParam().optionalDot));
}

INSTANTIATE_TEST_SUITE_P(Values, RealPriceText,
                         ::testing::Values(PointsCase{12.349, "12.34"}, PointsCase{7.0, "7"},
                                           PointsCase{0.0, "0"},
                                           // The binary form of 0.29 shows through the cut.
                                           PointsCase{0.29, "0.28"}, PointsCase{1250.5, "1 250.50"},
                                           PointsCase{-0.001, "0"}, PointsCase{-12.5, "-12.50"},
                                           PointsCase{1e7, "10 000 000"}));

TEST(ToolsMapper, TwoAfterDotAlwaysHasAFraction)
{
    EXPECT_EQ(ToolsMapper().twoAfterDot(12), QStringLiteral("12.00"));
    EXPECT_EQ(ToolsMapper().twoAfterDot(12.5), QStringLiteral("12.50"));
}

} // namespace

namespace {

struct CounterCase
{
    double value;
    int places;
    // Goes between groups of digits; the decimal point stays a point even when the separator is
    // one too.
    const char *separator;
    const char *text;
};

class CounterTexts : public ::testing::TestWithParam<CounterCase>
{};

TEST_P(CounterTexts, GroupsEveryRunOfFourOrMoreDigits)
{
    const CounterCase &c = GetParam();
    EXPECT_EQ(CounterText::format(c.value, c.places, QString::fromUtf8(c.separator)),
              QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Values, CounterTexts,
    ::testing::Values(CounterCase{1234.5, 2, ".", "1.234.50"},
                      CounterCase{1250000, 0, " ", "1 250 000"}, CounterCase{150, 0, " ", "150"},
                      CounterCase{1500, 0, ".", "1.500"}, CounterCase{150.5, 2, " ", "150.50"},
                      CounterCase{-1500, 0, " ", "-1 500"},
                      // A run of four fractional digits is grouped as well.
                      CounterCase{1.23456, 4, " ", "1.2 346"}, CounterCase{0.004, 2, " ", "0.00"}));

} // namespace
