/*
 * Builds a JSON value from text through nlohmann's SAX interface, with a builder that replaces
 * some of the library's DOM callbacks. Reals are checked against their source text before they are
 * stored, and each object or array start raises a depth count that its end lowers again. Errors
 * leave as exceptions, which the trying variant turns into an absent result.
 */
#include "json_parser.h"

#include <nlohmann/json.hpp>
#include <string>

#include "json_number.h"

namespace {

using Json = nlohmann::ordered_json;

// nlohmann's own DOM builder with the two hooks above: exact reals and bounded depth. It lives
// in nlohmann's detail namespace, which is stable within the packaged 3.11 series.
class ExactDomBuilder : public nlohmann::detail::json_sax_dom_parser<Json>
{
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using Base::Base;

    bool number_float(double value, const std::string &text)
    {
        if (JsonNumber::holdsText(value, text))
            return Base::number_float(value, text);
        // The base's string callback takes a non-const reference, so the const text has to be
        // copied first.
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
        // parse() ignores the result of sax_parse, so a syntax error reaches its caller only by
        // being thrown here.
        throw ex;
    }

private:
    void enter()
    {
        // Counted before the base creates the container: level 64 is accepted, level 65 throws.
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

std::optional<Json> JsonParser::tryParse(std::string_view text)
{
    try {
        return parse(text);
    } catch (const Json::exception &) {
        // The depth error is a Json::parse_error as well, so text nested too deeply also gives
        // nothing.
        return std::nullopt;
    }
}
