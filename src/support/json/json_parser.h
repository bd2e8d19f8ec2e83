#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

// Decodes JSON text from outside the program (broker messages, backend answers, stored
// records, the command line) into a JSON value.
//
// It differs from nlohmann's own parse in two ways:
// - A JSON real is held as a double only when the double stands for exactly the text that was
//   sent (JsonNumber::holdsText); a real with more precision than a double can hold (such as
//   a 28-digit decimal amount) is kept as its text, a JSON string. So the text form of every
//   number in the result is the exact number that was sent, and money read from it through
//   DecimalConverter is never rounded by binary floating point. The readers of integer and
//   real fields take such a text back as a number (JsonRead).
// - Nesting deeper than kMaxDepth is refused, so that copying, writing and destroying the
//   value never recurse without bound on hostile input.
// Malformed text throws nlohmann::ordered_json::exception (a parse_error, or out_of_range for
// a number beyond a double), as nlohmann's parse does.
class JsonParser
{
public:
    static constexpr int kMaxDepth = 64;

    static nlohmann::ordered_json parse(std::string_view text);
    // The same for text that may not be JSON at all (an error answer's body, a log line):
    // nothing where parse throws.
    static std::optional<nlohmann::ordered_json> tryParse(std::string_view text);
};
