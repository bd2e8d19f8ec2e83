/*
 * Sends number texts through JsonParser::parse and then through the JsonRead readers,
 * DecimalConverter and the AppContext and RabbitMessage records, checking the value that comes out
 * or the error that is raised. Cases are kept as JSON text instead of C++ numbers, because a
 * literal would already have lost the digits being tested. The parameterised suites cover one
 * field at a time: integer, real, then decimal. The later tests write a whole record, read it
 * again and compare the two writings.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/models/app_context/app_context.h"
#include "app/models/rabbit/rabbit_message.h"
#include "support/fixtures.h"
#include "support/json/decimal_converter.h"
#include "support/json/json_parser.h"
#include "support/json/json_read.h"

// Every numeric field takes every JSON number as the POS writes it (a .NET decimal may carry 29
// digits), refuses only what lies beyond its range, and a record reads back what it wrote.

namespace {

using Json = nlohmann::ordered_json;

// The object {"v": <number text>} decoded the way outside input is.
Json valueObject(const std::string &numberText)
{
    // The text goes in unquoted, so 12.9 gives {"v": 12.9}, while a text carrying its own quotes
    // gives a JSON string; TextsAreNotNumbers relies on the latter.
    return JsonParser::parse(R"({"v": )" + numberText + "}");
}

struct IntegerCase
{
    const char *json;
    qint64 expected;
};

// A failure names the JSON text, not the case's bytes.
void PrintTo(const IntegerCase &value, std::ostream *out)
{
    *out << value.json;
}

class IntegerField : public ::testing::TestWithParam<IntegerCase>
{};

// Truncation is towards zero: -12.9 must give -12, where rounding down would give -13. Both
// readers have to agree when the key is present.
TEST_P(IntegerField, KeepsTheIntegerPartOfAnyNumber)
{
    EXPECT_EQ(JsonRead::integer(valueObject(GetParam().json), "v"), GetParam().expected);
    EXPECT_EQ(JsonRead::optionalInteger(valueObject(GetParam().json), "v"), GetParam().expected);
}

// The exponent applies before the fraction is dropped, so 1.5E1 is 15. Going through a double
// would break the long cases: near 123456789012345678 doubles lie 16 apart, and
// 9223372036854775807.999999999 would round up to 2^63, one past the qint64 maximum, although its
// integer part still fits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, IntegerField,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{"12.9", 12}, IntegerCase{"-12.9", -12},
                      IntegerCase{"-0", 0}, IntegerCase{"-0.0", 0}, IntegerCase{"1e2", 100},
                      IntegerCase{"1.5E1", 15},
                      IntegerCase{"9223372036854775807", std::numeric_limits<qint64>::max()},
                      IntegerCase{"-9223372036854775808", std::numeric_limits<qint64>::min()},
                      // More digits than a double holds: truncated exactly, not rounded up.
                      IntegerCase{"12.999999999999999999999999999", 12},
                      IntegerCase{"743.00000000000000000000000001", 743},
                      IntegerCase{"-33.333333333333333333333333333", -33},
                      IntegerCase{"123456789012345678.9", 123456789012345678},
                      IntegerCase{"9223372036854775807.999999999",
                                  std::numeric_limits<qint64>::max()},
                      IntegerCase{"1e-400", 0}, IntegerCase{"-1e-400", 0}));

class IntegerRefusal : public ::testing::TestWithParam<const char *>
{};

TEST_P(IntegerRefusal, NamesTheKeyAndTheRange)
{
    try {
        JsonRead::integer(valueObject(GetParam()), "v");
        // Reached only when the reader returned a value; without it, a missing exception would let
        // the test pass unnoticed.
        FAIL() << "read " << GetParam();
    } catch (const JsonReadError &e) {
        EXPECT_EQ(e.key(), "v");
        // The wording is the same above the maximum and below the minimum.
        EXPECT_EQ(e.problem(), "integer out of range");
    }
}

// The first two cases sit one step outside each end of qint64. 18446744073709551615 fits an
// unsigned 64-bit integer but not a signed one, and 1e300 is a valid double, so parsing accepts it
// and the refusal has to come from the integer reader.
INSTANTIATE_TEST_SUITE_P(BeyondAnInteger, IntegerRefusal,
                         ::testing::Values("9223372036854775808", "-9223372036854775809",
                                           "18446744073709551615", "1e19", "-1e19", "1e300",
                                           "123456789012345678901234",
                                           "9223372036854775808.000000000000000001"));

struct RealCase
{
    const char *json;
    double expected;
};

void PrintTo(const RealCase &value, std::ostream *out)
{
    *out << value.json;
}

class RealField : public ::testing::TestWithParam<RealCase>
{};

TEST_P(RealField, TakesTheNearestDouble)
{
    const std::optional<double> read = JsonRead::optionalReal(valueObject(GetParam().json), "v");
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, GetParam().expected);
    // 0.0 == -0.0 is true, so the comparison above cannot see a lost sign of zero.
    EXPECT_EQ(std::signbit(*read), std::signbit(GetParam().expected));
}

// "-0" is an integer text and reads as plain zero, while "-0.0" keeps its sign. A number too small
// for a double becomes zero instead of an error and keeps its sign too: -1e-400 gives -0.0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RealField,
    ::testing::Values(RealCase{"12.5", 12.5}, RealCase{"3", 3.0}, RealCase{"-0", 0.0},
                      RealCase{"-0.0", -0.0}, RealCase{"0.1", 0.1},
                      RealCase{"33.333333333333333333333333333", 33.333333333333336},
                      RealCase{"12.50000000000000000000000001", 12.5},
                      RealCase{"123456789012345678901234", 1.2345678901234568e23},
                      RealCase{"1.7976931348623157e308", 1.7976931348623157e308},
                      RealCase{"1e-400", 0.0}, RealCase{"-1e-400", -0.0},
                      RealCase{"18446744073709551615", 18446744073709551615.0}));

TEST(NumericFields, TextsAreNotNumbers)
{
    // Only a number the decoder kept as its text counts as a number; a quoted "12" stays a text.
    for (const char *text : {R"("12")", R"("12.5")", R"("abc")", R"("")", R"("1e5x")"}) {
        try {
            JsonRead::integer(valueObject(text), "v");
            ADD_FAILURE() << "integer from " << text;
        } catch (const JsonReadError &e) {
            // The problem text names the JSON type that was found, so even a quoted "12" is
            // reported as a string and not converted.
            EXPECT_EQ(e.problem(), "expected a number, got string") << text;
        }
        EXPECT_THROW(JsonRead::optionalReal(valueObject(text), "v"), JsonReadError) << text;
    }
}

// Here the parser itself throws, before a field reader is involved, so one such number costs the
// whole document. -2e308 is just past the largest double, about 1.8e308.
TEST(NumericFields, RealsBeyondADoubleRefuseTheWholeText)
{
    EXPECT_THROW(JsonParser::parse(R"({"v": 1e400})"), Json::out_of_range);
    EXPECT_THROW(JsonParser::parse(R"({"v": -2e308})"), Json::out_of_range);
}

struct DecimalCase
{
    const char *json;
    // Plain notation without an exponent: 125.51e19 is 12551 followed by 17 zeros. Zero loses its
    // sign and -1.50e2 becomes -150.
    const char *written;
};

void PrintTo(const DecimalCase &value, std::ostream *out)
{
    *out << value.json;
}

class DecimalField : public ::testing::TestWithParam<DecimalCase>
{};

TEST_P(DecimalField, ReadsTheExactNumber)
{
    EXPECT_EQ(DecimalConverter::read(valueObject(GetParam().json), "v").toStdString(),
              GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DecimalField,
                         ::testing::Values(DecimalCase{"33.333333333333333333333333333",
                                                       "33.333333333333333333333333333"},
                                           DecimalCase{"-0", "0"}, DecimalCase{"-0.0", "0"},
                                           DecimalCase{"125.51e19", "1255100000000000000000"},
                                           DecimalCase{"1E-7", "0.0000001"},
                                           DecimalCase{"-1.50e2", "-150"}));

// A context whose every kind of numeric field holds `number`, which fits them all.
std::string contextWith(const std::string &number)
{
    // A bare N after a colon marks a place for the number; the result is not JSON until the loop
    // below has filled them.
    std::string text = R"({"terminalId":"plugin-7f3a","order":{"orderItems":[{"itemType":N,)"
                       R"("primary":{"name":"Морс","quantity":N,"price":N,"cost":N}}],)"
                       R"("loyalty":{"clientPointsTotal":N,"orderPointsSpent":N,)"
                       R"("recommendations":[{"price":N,"weight":N}]},"discountAmount":N}})";
    // Searching for the colon together with N keeps letters inside names untouched, and at + 1
    // leaves the colon in place. The next search restarts at the same spot, so `number` must not
    // begin with N or the loop would not end.
    for (size_t at = text.find(":N"); at != std::string::npos; at = text.find(":N", at))
        text.replace(at + 1, 1, number);
    return text;
}

class ContextNumbers : public ::testing::TestWithParam<const char *>
{};

// Compares the second writing with the first, not with the input. A field may therefore drop
// digits on the first read, as long as reading its own output changes nothing more.
TEST_P(ContextNumbers, ReadAndReadBackWhatTheContextWrote)
{
    AppContext context;
    ASSERT_NO_THROW(context = AppContext::fromJson(JsonParser::parse(contextWith(GetParam()))));
    // Without an order the numeric fields would be gone from both writings and the comparison
    // would prove nothing.
    ASSERT_TRUE(context.order());
    const Json written = context.toJson();
    const Json reread = AppContext::fromJson(JsonParser::parse(written.dump())).toJson();
    EXPECT_EQ(reread, written) << written.dump();
}

// Each number has to fit the integer fields as well as the real ones, hence 9.2e18, just under the
// qint64 maximum of about 9.22e18.
INSTANTIATE_TEST_SUITE_P(Numbers, ContextNumbers,
                         ::testing::Values("12", "-0", "-0.0", "0.1", "12.9",
                                           "33.333333333333333333333333333",
                                           "743.00000000000000000000000001", "9.2e18", "1e-400",
                                           "9223372036854775807"));

TEST(NumericFields, ContextWithAnOverPreciseNumberIsRead)
{
    const Json text = fixtureJson("app_context.json");
    // A Json real would round the long number before it is written, so a marker string holds its
    // place until the document is text.
    const std::string patchedText =
        patched(text, "/order/loyalty/orderPointsSpent", Json("__spent__")).dump();
    // 11 is the length of the marker with its two quotes; replacing those too leaves a bare
    // number. If the marker were not found, replace would throw on the npos position.
    const std::string withDecimal =
        std::string(patchedText)
            .replace(patchedText.find(R"("__spent__")"), 11, "33.333333333333333333333333333");
    const AppContext context = AppContext::fromJson(JsonParser::parse(withDecimal));
    ASSERT_TRUE(context.order());
    EXPECT_DOUBLE_EQ(context.order()->loyalty().orderPointsSpent(), 33.333333333333336);
}

TEST(NumericFields, BrokerMessageReadsBackWhatItWrote)
{
    // Found by the reader fuzzer: a raw envelope's real of about 1.26e+21 that nlohmann writes
    // with more digits than its shortest text came back as a text.
    const Json message = fixtureJson("rabbit_message_roundtrip.json");
    const Json written = RabbitMessage::fromJson(message).toJson();
    // The second read goes through dump and parse, because the fault described above shows only
    // once the number has been written as text.
    const Json reread = RabbitMessage::fromJson(JsonParser::parse(written.dump())).toJson();
    EXPECT_EQ(reread, written);
    // Equality alone would also hold if both writings carried the price as a string, so its type
    // is checked separately.
    EXPECT_TRUE(written.at("data")
                    .at("payload")
                    .at("order")
                    .at("loyalty")
                    .at("recommendations")[0]
                    .at("price")
                    .is_number_float());
}

} // namespace
