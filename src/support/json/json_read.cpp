/*
 * Looks up members of a JSON object, checks their type and converts them, reporting each mismatch
 * as a JsonReadError. Required getters go through a lookup that throws on missing or null,
 * optional ones through a lookup that folds both into nullptr; both rest on find. Integers and
 * reals, required or optional, share one conversion each, which also accepts numbers kept as text.
 * Returned references and pointers refer into the caller's JSON value, so it must outlive them.
 */
#include "json_read.h"

#include <cmath>
#include <limits>

#include "json_number.h"

namespace JsonRead {

namespace {

// Never returns, which is why toInteger and toReal may end with a call to it instead of a return
// value.
[[noreturn]] void wrongType(std::string_view key, const char *expected, const Json &value)
{
    throw JsonReadError(std::string(key),
                        std::string("expected ") + expected + ", got " + value.type_name());
}

const Json &required(const Json &object, std::string_view key)
{
    // Missing and null are told apart only for the message; both are refused.
    const Json *value = find(object, key);
    if (!value)
        throw JsonReadError(std::string(key), "missing");
    if (value->is_null())
        throw JsonReadError(std::string(key), "null");
    return *value;
}

// The value under `key`, or nullptr when missing or null.
const Json *present(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

QString toQString(const Json &value)
{
    // get_ref throws nlohmann's own type error on a non-string, so callers check is_string first.
    // The explicit size keeps text after an embedded NUL.
    const auto &text = value.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

const Json &object(const Json &value)
{
    // The record itself has no key here, so the error starts with an empty one; nested() puts the
    // parent's key in front when the record sits inside another.
    if (!value.is_object())
        wrongType({}, "an object", value);
    return value;
}

const Json *find(const Json &object, std::string_view key)
{
    // nlohmann's find gives end() for a value that is not an object, so such a value reads as
    // having no members rather than throwing.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString string(const Json &object, std::string_view key)
{
    const Json &value = required(object, key);
    if (!value.is_string())
        wrongType(key, "a string", value);
    return toQString(value);
}

qint64 integer(const Json &object, std::string_view key)
{
    return toInteger(required(object, key), key);
}

const Json &objectAt(const Json &object, std::string_view key)
{
    const Json &value = required(object, key);
    if (!value.is_object())
        wrongType(key, "an object", value);
    return value;
}

const Json &list(const Json &object, std::string_view key)
{
    const Json &value = required(object, key);
    if (!value.is_array())
        wrongType(key, "a list", value);
    return value;
}

std::optional<QString> optionalString(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "a string", *value);
    return toQString(*value);
}

std::optional<qint64> optionalInteger(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    return toInteger(*value, key);
}

std::optional<bool> optionalBool(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    // No conversion from other types: 0, 1 and "true" are refused.
    if (!value->is_boolean())
        wrongType(key, "a boolean", *value);
    return value->get<bool>();
}

std::optional<double> optionalReal(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    return toReal(*value, key);
}

const Json *optionalObject(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    // Null never gets this far as a value, since present() already made it nullptr; any other
    // non-object is an error, not an absence.
    if (value && !value->is_object())
        wrongType(key, "an object", *value);
    return value;
}

const Json *optionalList(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (value && !value->is_array())
        wrongType(key, "a list", *value);
    return value;
}

QStringList stringList(const Json &object, std::string_view key)
{
    QStringList result;
    const Json *values = optionalList(object, key);
    if (!values)
        return result;
    result.reserve(qsizetype(values->size()));
    for (size_t i = 0; i < values->size(); ++i) {
        const Json &value = (*values)[i];
        // The index goes into the key, so a number as second element of "tags" is reported at
        // "tags[1]". A null element is refused too.
        if (!value.is_string())
            wrongType(std::string(key) + '[' + std::to_string(i) + ']', "a string", value);
        result.append(toQString(value));
    }
    return result;
}

QString textForm(const Json &value)
{
    // dump() would put quotes and escapes around a string, so strings bypass it.
    return value.is_string() ? toQString(value) : QString::fromStdString(value.dump());
}

qint64 toInteger(const Json &value, std::string_view key)
{
    // is_number_integer is also true for unsigned values; without the second test a value above
    // the qint64 maximum would skip the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonReadError(std::string(key), "integer out of range");
        return qint64(v);
    }
    if (value.is_number_float()) {
        // Truncating before the range check gives 5 for 5.7 and -5 for -5.7.
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is exactly representable; everything below it in magnitude converts safely.
        constexpr double kLimit = 9223372036854775808.0;
        // The upper bound is exclusive because 2^63 is one above the qint64 maximum, the lower
        // inclusive because -2^63 fits. Written as a negation, the test also refuses NaN, for
        // which both comparisons are false.
        if (!(truncated >= -kLimit && truncated < kLimit))
            throw JsonReadError(std::string(key), "integer out of range");
        return qint64(truncated);
    }
    // Only strings that no double can hold pass; a plain "12.5" falls through to the type error.
    if (JsonNumber::isKeptText(value)) {
        const std::optional<qint64> truncated =
            JsonNumber::truncated(value.get_ref<const std::string &>());
        if (!truncated)
            throw JsonReadError(std::string(key), "integer out of range");
        return *truncated;
    }
    wrongType(key, "a number", value);
}

double toReal(const Json &value, std::string_view key)
{
    // Integers are accepted too; one beyond 53 significant bits may be rounded to a nearby double.
    if (value.is_number())
        return value.get<double>();
    if (JsonNumber::isKeptText(value)) {
        // Precision is given up here on purpose of the return type: a 28-digit text becomes its
        // nearest double, while "1e400" has none and throws.
        const std::optional<double> real = JsonNumber::real(value.get_ref<const std::string &>());
        if (!real)
            throw JsonReadError(std::string(key), "number out of range");
        return *real;
    }
    wrongType(key, "a number", value);
}

} // namespace JsonRead
