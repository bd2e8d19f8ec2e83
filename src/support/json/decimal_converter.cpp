/*
 * Converts between JSON values and Decimal, choosing the route by the JSON type: integers go over
 * directly, everything else but null through its text. The keyed read looks the member up with
 * JsonRead::find, converts it with the same routine and turns a format failure into an error that
 * carries the key.
 */
#include "decimal_converter.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "json_read.h"

Decimal DecimalConverter::fromJson(const nlohmann::ordered_json &value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        return Decimal();
    case nlohmann::ordered_json::value_t::number_integer:
        return Decimal(value.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
        return Decimal::fromUnsigned(value.get<std::uint64_t>());
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 becomes "0.1" and not its long binary expansion.
    case nlohmann::ordered_json::value_t::number_float: {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
        if (ec != std::errc())
            throw DecimalFormatError("real without a text form");
        return Decimal::parse(std::string_view(buffer, size_t(end - buffer)));
    }
    case nlohmann::ordered_json::value_t::string:
        return Decimal::parse(value.get_ref<const std::string &>());
    default:
        // Booleans, arrays and objects end up here; a text such as "true" is no decimal, so parse
        // throws.
        return Decimal::parse(value.dump());
    }
}

nlohmann::ordered_json DecimalConverter::toJson(const Decimal &value)
{
    return value.toStdString();
}

Decimal DecimalConverter::read(const nlohmann::ordered_json &object, std::string_view key)
{
    const nlohmann::ordered_json *value = JsonRead::find(object, key);
    if (!value)
        return Decimal();
    try {
        return fromJson(*value);
    } catch (const DecimalFormatError &e) {
        throw JsonReadError(std::string(key), e.what());
    }
}
