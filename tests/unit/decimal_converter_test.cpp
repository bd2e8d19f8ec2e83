/*
 * Follows a number from JSON text to an exact Decimal and back to text. readValue wraps a snippet
 * in an object and sends it through JsonParser and then DecimalConverter, so the two parameterized
 * suites test both steps together, one with readable values and one with refused ones. The tests
 * after them take the steps apart: writing, reading from values that nlohmann decoded itself, and
 * the parser's choice between a JSON number and kept text. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/json/decimal_converter.h"
#include "support/json/json_parser.h"
#include "support/json/json_read_error.h"

namespace {

using Json = nlohmann::ordered_json;

// The decimal under "v" of a JSON object text, decoded the way outside input is.
Decimal readValue(const std::string &valueText)
{
    // The snippet is pasted as it stands, so a case picks its own JSON type: 150.5 arrives as a
    // number, "150.50" with its quotes as a string.
    return DecimalConverter::read(JsonParser::parse(R"({"v": )" + valueText + "}"), "v");
}

struct ReadCase
{
    const char *json;
    const char *expected;
};

class DecimalConverterRead : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(DecimalConverterRead, ReadsTheNumberThatWasSent)
{
    // Comparing texts instead of Decimals pins the written form too: 2.50e-1 has to come out as
    // 0.25.
    EXPECT_EQ(readValue(GetParam().json).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    JsonValues, DecimalConverterRead,
    ::testing::Values(ReadCase{"150", "150"}, ReadCase{"150.5", "150.5"},
                      ReadCase{R"("150.50")", "150.5"}, ReadCase{"null", "0"},
                      ReadCase{"-0.25", "-0.25"}, ReadCase{"0.1", "0.1"}, ReadCase{"1e2", "100"},
                      ReadCase{"2.50e-1", "0.25"},
                      ReadCase{"9223372036854775807", "9223372036854775807"},
                      ReadCase{"-9223372036854775808", "-9223372036854775808"},
                      ReadCase{"18446744073709551615", "18446744073709551615"},
                      // Beyond what a double or a 64-bit integer holds, still exact.
                      ReadCase{"0.3333333333333333333333333333", "0.3333333333333333333333333333"},
                      ReadCase{"12345678901234567890123.45", "12345678901234567890123.45"},
                      ReadCase{"100000000000000000000000000001", "100000000000000000000000000001"},
                      ReadCase{"0.30000000000000004", "0.30000000000000004"}));

TEST(DecimalConverter, MissingKeyIsZero)
{
    EXPECT_EQ(DecimalConverter::read(Json::object(), "v"), Decimal());
}

class DecimalConverterRefusal : public ::testing::TestWithParam<const char *>
{};

TEST_P(DecimalConverterRefusal, FailsNamingTheKey)
{
    // Caught by hand because the key inside the error is checked too. An exception of another type
    // leaves the try block and fails the test.
    try {
        readValue(GetParam());
        FAIL() << "read " << GetParam();
    } catch (const JsonReadError &e) {
        EXPECT_EQ(e.key(), "v");
    }
}

// These are well-formed JSON, so the refusal comes from the converter and not from a syntax error.
// An empty string is refused, although null reads as zero.
INSTANTIATE_TEST_SUITE_P(NotDecimals, DecimalConverterRefusal,
                         ::testing::Values(R"("12,5")", R"("")", R"("abc")", "true", "[1]",
                                           R"({"a": 1})", R"("1e-99999")"));

TEST(DecimalConverter, WritesPlainText)
{
    EXPECT_EQ(DecimalConverter::toJson(Decimal::parse("150.50")), Json("150.5"));
    EXPECT_EQ(DecimalConverter::toJson(Decimal(100)), Json("100"));
    EXPECT_EQ(DecimalConverter::toJson(Decimal::parse("-0.25")), Json("-0.25"));
    EXPECT_EQ(DecimalConverter::toJson(Decimal::parse("1e-7")), Json("0.0000001"));
}

TEST(DecimalConverter, ReadsARealFromAPlainDecodedValueByItsShortestText)
{
    // Values decoded by nlohmann's own parse still read as the number a person wrote.
    EXPECT_EQ(DecimalConverter::fromJson(Json::parse("0.1")), Decimal::parse("0.1"));
    // The double nearest to 0.1 is slightly more than 0.1, so equality holds only if the shortest
    // text is parsed and not the binary value expanded.
    EXPECT_EQ(DecimalConverter::fromJson(Json(150.5)), Decimal::parse("150.5"));
}

TEST(JsonParser, KeepsRealsADoubleHoldsAsNumbersAndOthersAsTheirText)
{
    // 12.50 stays a number because trailing zeros carry no value. The long row of threes has more
    // digits than a double keeps, 1e-400 would shrink to zero, and the last integer is wider than
    // 64 bits.
    const Json json = JsonParser::parse(R"([1.5, 0.1, 1e300, 12.50, 0.30000000000000004,
                              0.3333333333333333333333333333, 1e-400, 123456789012345678901234])");
    EXPECT_TRUE(json[0].is_number_float());
    EXPECT_TRUE(json[1].is_number_float());
    EXPECT_TRUE(json[2].is_number_float());
    EXPECT_TRUE(json[3].is_number_float());
    EXPECT_TRUE(json[4].is_number_float());
    EXPECT_EQ(json[5], Json("0.3333333333333333333333333333"));
    EXPECT_EQ(json[6], Json("1e-400"));
    EXPECT_EQ(json[7], Json("123456789012345678901234"));
}

TEST(JsonParser, DecodesLikeNlohmannOtherwise)
{
    const std::string text =
        R"({"b": [true, null, -3, 18446744073709551615, "т\u0065xt"], "a": {"x": 1.25}})";
    // The keys stand as b, then a, so sorting them would show. nlohmann counts 1 and 1.0 as equal,
    // hence the second comparison by dump.
    EXPECT_EQ(JsonParser::parse(text), Json::parse(text));
    EXPECT_EQ(JsonParser::parse(text).dump(), Json::parse(text).dump());
}

TEST(JsonParser, RefusesMalformedTextAndDeepNesting)
{
    EXPECT_THROW(JsonParser::parse("{"), Json::parse_error);
    EXPECT_THROW(JsonParser::parse(R"({"a": 1,})"), Json::parse_error);
    // nlohmann reports an overflowing number as out_of_range and not as parse_error, so the common
    // base class is expected.
    EXPECT_THROW(JsonParser::parse("1e999"), Json::exception);
    EXPECT_THROW(JsonParser::parse(""), Json::parse_error);

    // The limit is inclusive: kMaxDepth brackets parse, one more does not.
    const int limit = JsonParser::kMaxDepth;
    EXPECT_NO_THROW(
        JsonParser::parse(std::string(size_t(limit), '[') + std::string(size_t(limit), ']')));
    EXPECT_THROW(JsonParser::parse(std::string(size_t(limit) + 1, '[') +
                                   std::string(size_t(limit) + 1, ']')),
                 Json::parse_error);
    EXPECT_THROW(JsonParser::parse(std::string(100000, '[')), Json::parse_error);
}

} // namespace
