#include "json_parser.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// The value of a number's text reduced to sign, significant digits and exponent, so that
// "12.50", "1.25e1" and "12.5" compare equal.
struct Canonical
{
    bool negative = false;
    std::string digits;
    long long exponent = 0;

    bool operator==(const Canonical &) const = default;
};

Canonical canonical(std::string_view text)
{
    Canonical result;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        result.negative = text[pos++] == '-';
    long long fractionDigits = 0;
    bool afterPoint = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            result.digits += c;
            fractionDigits += afterPoint ? 1 : 0;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negativeExponent = text[pos++] == '-';
        for (; pos < text.size(); ++pos) {
            // Saturates far beyond any double's range; such a text never matches one.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[pos] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    exponent -= fractionDigits;
    while (!result.digits.empty() && result.digits.back() == '0') {
        result.digits.pop_back();
        ++exponent;
    }
    const size_t first = result.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Canonical{}; // every zero is the same value, whatever its sign
    result.digits.erase(0, first);
    result.exponent = exponent;
    return result;
}

bool doubleHoldsText(double value, std::string_view text)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return false;
    return canonical(std::string_view(buffer, size_t(end - buffer))) == canonical(text);
}

// nlohmann's own DOM builder with the two hooks above: exact reals and bounded depth. It lives
// in nlohmann's detail namespace, which is stable within the packaged 3.11 series.
class ExactDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json>
{
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using Base::Base;

    bool number_float(double value, const std::string &text)
    {
        if (doubleHoldsText(value, text))
            return Base::number_float(value, text);
        std::string exact = text;
        return Base::string(exact);
    }

    bool start_object(std::size_t elements)
    {
        enter();
        return Base::start_object(elements);
    }
    bool end_object()
    {
        --m_depth;
        return Base::end_object();
    }
    bool start_array(std::size_t elements)
    {
        enter();
        return Base::start_array(elements);
    }
    bool end_array()
    {
        --m_depth;
        return Base::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &ex)
    {
        throw ex;
    }

private:
    void enter()
    {
        if (++m_depth > JsonParser::kMaxDepth)
            throw Json::parse_error::create(
                101, std::size_t(0), "nesting deeper than " + std::to_string(JsonParser::kMaxDepth),
                nullptr);
    }

    int m_depth = 0;
};

} // namespace

Json JsonParser::parse(std::string_view text)
{
    Json result;
    ExactDomBuilder builder(result);
    Json::sax_parse(text, &builder);
    return result;
}
