/*
 * Compares and converts JSON numbers by their text, without trusting a double to hold them. Texts
 * are first reduced to a canonical form of sign, digits and exponent, which also rejects whatever
 * is not JSON number syntax. The check for a faithful double compares two such forms, the check
 * for kept text builds on it, and the conversions to integer and double use the form for syntax
 * and magnitude.
 */
#include "json_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A number reduced to sign, significant digits and exponent, so that "12.50", "1.25e1" and
// "12.5" compare equal.
struct Canonical
{
    bool negative = false;
    std::string digits;
    // Power of ten applied to the digits read as an integer: "12.50" is held as digits "125" and
    // exponent -1.
    long long exponent = 0;

    bool operator==(const Canonical &) const = default;
    // Digits before the decimal point; 0 or less for a value below 1.
    long long integerDigits() const { return static_cast<long long>(digits.size()) + exponent; }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of a text in JSON number syntax; absent for any other text.
std::optional<Canonical> canonical(std::string_view text)
{
    Canonical result;
    size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        result.negative = true;
        ++pos;
    }
    if (pos == text.size() || !isDigit(text[pos]))
        return std::nullopt;
    // A leading zero must stand alone, as JSON demands: for "012" the scan stops at the 1 and the
    // end-of-text check refuses it.
    if (text[pos] == '0') {
        ++pos;
    } else {
        while (pos < text.size() && isDigit(text[pos]))
            result.digits += text[pos++];
    }
    long long fractionDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (pos == text.size() || !isDigit(text[pos]))
            return std::nullopt;
        for (; pos < text.size() && isDigit(text[pos]); ++pos, ++fractionDigits)
            result.digits += text[pos];
    }
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negativeExponent = text[pos++] == '-';
        if (pos == text.size() || !isDigit(text[pos]))
            return std::nullopt;
        for (; pos < text.size() && isDigit(text[pos]); ++pos) {
            // Saturates far beyond any double's range, so the sum below cannot overflow.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[pos] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != text.size())
        return std::nullopt;
    // The digits now hold the fraction too, so the exponent makes up for it: "12.50" gives 1250
    // with -2, and dropping the trailing zero gives 125 with -1.
    exponent -= fractionDigits;
    while (!result.digits.empty() && result.digits.back() == '0') {
        result.digits.pop_back();
        ++exponent;
    }
    // Leading zeros come from fractions: "0.05" collected "05", which becomes "5" while the
    // exponent stays -2.
    const size_t first = result.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Canonical{}; // every zero is the same value, whatever its sign
    result.digits.erase(0, first);
    result.exponent = exponent;
    return result;
}

std::optional<Canonical> shortestText(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return std::nullopt;
    return canonical(std::string_view(buffer, size_t(end - buffer)));
}

} // namespace

bool JsonNumber::holdsText(double value, std::string_view text)
{
    // Comparing canonical forms ignores spelling, so "1.50" matches 1.5, while
    // "0.10000000000000000001" reads as the double 0.1 and does not match.
    const std::optional<Canonical> number = canonical(text);
    if (!number)
        return false;
    // nlohmann writes some doubles with more digits than their shortest text needs.
    return shortestText(value) == number || canonical(Json(value).dump()) == number;
}

bool JsonNumber::isKeptText(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &text = value.get_ref<const std::string &>();
    if (!canonical(text))
        return false;
    // No nearest double means a number such as "1e400", which could only have been kept as text.
    // "12.5" has a double that holds it, so it stays an ordinary string.
    const std::optional<double> nearest = real(text);
    return !nearest || !holdsText(*nearest, text);
}

std::optional<qint64> JsonNumber::truncated(std::string_view text)
{
    const std::optional<Canonical> number = canonical(text);
    if (!number)
        return std::nullopt;
    // "0.5" has digits "5" and exponent -1, so no integer digits, and truncates to 0.
    const long long integerDigits = number->integerDigits();
    if (number->digits.empty() || integerDigits <= 0)
        return 0;
    // 19 digits always fit the unsigned 64 bits; the signed range is checked below.
    if (integerDigits > 19)
        return std::nullopt;
    // Cutting drops the fraction and padding restores stripped zeros: "12.75" gives "12", and
    // "1.5e3", held as "15" with exponent 2, gives "1500".
    std::string integer = number->digits.substr(0, size_t(integerDigits));
    integer.append(size_t(integerDigits) - integer.size(), '0');
    std::uint64_t magnitude = 0;
    std::from_chars(integer.data(), integer.data() + integer.size(), magnitude);
    constexpr std::uint64_t kMax = std::uint64_t(std::numeric_limits<qint64>::max());
    if (!number->negative)
        return magnitude <= kMax ? std::optional<qint64>(qint64(magnitude)) : std::nullopt;
    // The magnitude of the smallest qint64 is one more than the largest, so it cannot be formed as
    // a positive value and negated.
    if (magnitude == kMax + 1)
        return std::numeric_limits<qint64>::min();
    return magnitude <= kMax ? std::optional<qint64>(-qint64(magnitude)) : std::nullopt;
}

std::optional<double> JsonNumber::real(std::string_view text)
{
    // The syntax check comes first because from_chars would also accept "inf", "nan" or just the
    // front of "12abc".
    const std::optional<Canonical> number = canonical(text);
    if (!number)
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports too large and too small alike, so the integer digit count tells them
    // apart: "1e400" has 401 and gives nothing, "1e-400" has -399 and gives zero with its sign.
    if (ec == std::errc::result_out_of_range) {
        if (number->integerDigits() > 0)
            return std::nullopt;
        return number->negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
