#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include <QtGlobal>

// The numbers of outside JSON text. A real that a double cannot hold exactly (a 29-digit .NET
// decimal, a value beyond a double's range) is kept by JsonParser as its text, a JSON string,
// so that a decimal read from it is exact; integer and real fields take such a text back as
// the number it is.
class JsonNumber
{
public:
    // Whether the double read from a JSON real's `text` stands for exactly that text: the
    // double's shortest text or the text nlohmann writes for it names the same number. The
    // second keeps every real the program writes a number when it is read again.
    static bool holdsText(double value, std::string_view text);

    // Whether `value` is a number JsonParser kept as its text: a JSON string in the syntax of a
    // JSON number that no double holds. Other strings, "12.5" among them, are texts.
    static bool isKeptText(const nlohmann::ordered_json &value);

    // The text's number truncated toward zero; absent beyond a 64-bit integer.
    static std::optional<qint64> truncated(std::string_view text);
    // The nearest double; absent beyond a double's range (a value too small for one is 0).
    static std::optional<double> real(std::string_view text);
};
