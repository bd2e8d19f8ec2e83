/*
 * Pins down Decimal, an exact decimal number: the texts it accepts, its arithmetic, comparison,
 * rounding and behaviour under copy and move. d() turns a literal into a value, so nearly each
 * test leans on parse, and the suites of accepted and refused texts come first. Equality goes by
 * value, which lets later tests compare with whichever spelling is handiest; where the written
 * form matters they compare toStdString instead.
 */
#include <gtest/gtest.h>
#include <string>

#include "support/json/decimal.h"

namespace {

Decimal d(const char *text)
{
    // The text must not be null, since a string_view built from a pointer measures its length.
    return Decimal::parse(std::string_view(text));
}

struct TextCase
{
    const char *input;
    const char *plain;
};

class DecimalText : public ::testing::TestWithParam<TextCase>
{};

TEST_P(DecimalText, ReadsExactlyAndWritesPlainWithoutTrailingZeros)
{
    // Goes through text in both directions, because a comparison of Decimals would not show a
    // leftover zero.
    EXPECT_EQ(d(GetParam().input).toStdString(), GetParam().plain);
}

// Zeros are dropped at the end only after the point: 100.000 becomes 100, while 100 keeps its own.
// Leading zeros go as well, so 007.10 is 7.1, and a negative zero loses its sign. Digits may be
// missing on one side of the point.
INSTANTIATE_TEST_SUITE_P(Forms, DecimalText,
                         ::testing::Values(TextCase{"12.50", "12.5"}, TextCase{"100", "100"},
                                           TextCase{"100.000", "100"}, TextCase{"-0.25", "-0.25"},
                                           TextCase{"+7", "7"}, TextCase{"0", "0"},
                                           TextCase{"-0.00", "0"}, TextCase{"007.10", "7.1"},
                                           TextCase{".5", "0.5"}, TextCase{"5.", "5"},
                                           TextCase{"1e3", "1000"}, TextCase{"1.5E-3", "0.0015"},
                                           TextCase{"-2.5e+2", "-250"}, TextCase{"0.1", "0.1"},
                                           TextCase{"12345678901234567890.123456789012345678",
                                                    "12345678901234567890.123456789012345678"},
                                           TextCase{"0.3333333333333333333333333333",
                                                    "0.3333333333333333333333333333"}));

class DecimalRefusal : public ::testing::TestWithParam<const char *>
{};

TEST_P(DecimalRefusal, IsAFormatError)
{
    EXPECT_THROW(d(GetParam()), DecimalFormatError);
}

// Blanks are refused and not trimmed, and an exponent needs digits of its own. 1e1001 and 1e-1001
// are refused for size in both directions; the exponent of 1e99999999999999999999 does not even
// fit a signed 64-bit integer.
INSTANTIATE_TEST_SUITE_P(NotNumbers, DecimalRefusal,
                         ::testing::Values("", "-", ".", "abc", "12,5", "1 000", " 12", "12 ", "1e",
                                           "1e+", "0x10", "NaN", "Infinity", "--1", "1.2.3", "true",
                                           "{}", "1e99999999999999999999", "1e1001", "1e-1001"));

TEST(Decimal, RefusesTextsThatWouldMakeHugeNumbers)
{
    // kMaxDigits is inclusive. Sevens are used because zeros at the edges would not count towards
    // the size.
    EXPECT_THROW(Decimal::parse(std::string(Decimal::kMaxDigits + 1, '7')), DecimalFormatError);
    EXPECT_NO_THROW(Decimal::parse(std::string(Decimal::kMaxDigits, '7')));
    // Zeros around the digits carry no size.
    EXPECT_EQ(Decimal::parse("0." + std::string(5000, '0')), Decimal());
    EXPECT_EQ(Decimal::parse("1." + std::string(5000, '0')), Decimal(1));
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_EQ((d("0.1") + d("0.2")).toStdString(), "0.3");
    EXPECT_EQ(d("1234.50") - d("100") - d("0.50"), d("1134"));
    EXPECT_EQ(d("19.99") * d("3"), d("59.97"));
    // 125 times 4 is 500 with four places, 0.0500, which has to equal 0.05.
    EXPECT_EQ(d("0.125") * d("0.4"), d("0.05"));
    EXPECT_EQ(d("-1.5") * d("-2"), Decimal(3));
    EXPECT_EQ(-d("2.50"), d("-2.5"));
    // The carry runs through the whole number, which has more digits than 64 bits can hold.
    EXPECT_EQ(d("99999999999999999999.99") + d("0.01"), d("100000000000000000000"));

    // With doubles the error of each 0.01 would add up and miss 10; here a thousand steps land on
    // it exactly.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += d("0.01");
    EXPECT_EQ(sum, Decimal(10));
    sum -= d("9.99");
    EXPECT_EQ(sum.toStdString(), "0.01");
}

TEST(Decimal, ComparesByValueWhateverTheWrittenForm)
{
    EXPECT_EQ(d("12.50"), d("12.5"));
    EXPECT_EQ(d("1e2"), Decimal(100));
    EXPECT_LT(d("12.49"), d("12.5"));
    EXPECT_GT(d("0.001"), d("0"));
    EXPECT_LT(d("-0.001"), Decimal());
    EXPECT_LT(d("-10"), d("-9.99"));
    // This value is above the signed 64-bit range, so it enters through fromUnsigned.
    EXPECT_EQ(Decimal::fromUnsigned(18446744073709551615ULL).toStdString(), "18446744073709551615");
    // INT64_MIN has no positive counterpart in 64 bits, so a conversion that simply negated it
    // would overflow.
    EXPECT_EQ(Decimal(INT64_MIN).toStdString(), "-9223372036854775808");
}

TEST(Decimal, KnowsItsShape)
{
    EXPECT_TRUE(Decimal().isZero());
    EXPECT_TRUE(d("-0.0").isZero());
    // The scale counts places after trailing zeros are gone: 12.340 is 12.34, hence 2.
    EXPECT_EQ(d("12.340").scale(), 2);
    EXPECT_TRUE(d("12.000").isInteger());
    EXPECT_EQ(d("-3.1").signum(), -1);
    EXPECT_EQ(d("3.1").signum(), 1);
    EXPECT_DOUBLE_EQ(d("150.5").toDouble(), 150.5);
    EXPECT_EQ(d("1.25").toString(), QStringLiteral("1.25"));
}

// One value and a number of places, with the result expected from each of the three roundings.
struct RoundCase
{
    const char *value;
    int places;
    const char *floor;
    const char *ceil;
    const char *halfAway;
};

class DecimalRounding : public ::testing::TestWithParam<RoundCase>
{};

TEST_P(DecimalRounding, RoundsDownUpAndHalfAwayFromZero)
{
    const RoundCase &c = GetParam();
    // Floor goes towards minus infinity and ceil towards plus infinity, so -12.5 gives -13 and
    // -12. The third method mirrors the sign instead: 12.5 gives 13 and -12.5 gives -13.
    EXPECT_EQ(d(c.value).floor(c.places), d(c.floor));
    EXPECT_EQ(d(c.value).ceil(c.places), d(c.ceil));
    EXPECT_EQ(d(c.value).roundHalfAwayFromZero(c.places), d(c.halfAway));
}

// 1.005 at two places is an exact tie and goes to 1.01; the nearest double lies below it and would
// give 1. The long 2.4999 stays at 2, although as a double it would already be 2.5. More places
// than the value has, as with 0.333 at 5, change nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, DecimalRounding,
    ::testing::Values(
        RoundCase{"12.5", 0, "12", "13", "13"}, RoundCase{"-12.5", 0, "-13", "-12", "-13"},
        RoundCase{"12.01", 0, "12", "13", "12"}, RoundCase{"99.99", 0, "99", "100", "100"},
        RoundCase{"-0.5", 0, "-1", "0", "-1"}, RoundCase{"12", 0, "12", "12", "12"},
        RoundCase{"1.005", 2, "1", "1.01", "1.01"}, RoundCase{"1.004", 2, "1", "1.01", "1"},
        RoundCase{"-1.005", 2, "-1.01", "-1", "-1.01"},
        RoundCase{"0.333", 5, "0.333", "0.333", "0.333"},
        RoundCase{"2.4999999999999999999999", 0, "2", "3", "2"}));

TEST(Decimal, RoundingNeedsNonNegativePlaces)
{
    EXPECT_THROW(d("1.5").floor(-1), std::invalid_argument);
}

TEST(Decimal, CopiesAndMovesKeepTheValue)
{
    Decimal big = d("123456789012345678901234567890.5");
    Decimal copy = big;
    Decimal moved = std::move(copy);
    // The copy has been moved from by now; it must still accept a new value.
    copy = moved;
    EXPECT_EQ(copy, big);
    EXPECT_EQ(moved, big);
    Decimal assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.toStdString(), "123456789012345678901234567890.5");
}

} // namespace
