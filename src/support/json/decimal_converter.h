#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "decimal.h"

// The JSON form of decimal fields.
//
// Reading: JSON null gives 0; a JSON integer gives that integer exactly; any other value is
// turned into its text form and parsed. A JSON real's text form is the shortest text that
// reads back as the same double; for values decoded by JsonParser that is exactly the number
// that was sent (JsonParser keeps reals a double cannot hold as their text), so no amount is
// ever rounded on the way. A string is parsed as it is ("12.50").
// Writing: a JSON string with the plain text ("12.5", "100", "-0.25").
class DecimalConverter
{
public:
    // Throws DecimalFormatError when the value is not a decimal number.
    static Decimal fromJson(const nlohmann::ordered_json &value);
    static nlohmann::ordered_json toJson(const Decimal &value);

    // The decimal under `key` of a JSON object, 0 when missing or null. Throws JsonReadError
    // naming the key when it is not a decimal number.
    static Decimal read(const nlohmann::ordered_json &object, std::string_view key);
};
