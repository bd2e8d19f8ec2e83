#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include <QList>
#include <QString>
#include <QStringList>

#include "json_read_error.h"

// Typed access to the members of a decoded JSON object for the record readers. Every failure
// is a JsonReadError naming the key. "Optional" getters treat a missing key and JSON null
// alike; required ones refuse both.
namespace JsonRead {

using Json = nlohmann::ordered_json;

// The record's own value must be an object.
const Json &object(const Json &value);

QString string(const Json &object, std::string_view key);
// Any JSON number, truncated toward zero (5.7 reads as 5). Numbers JsonParser kept as their
// text (JsonNumber) count as numbers here and in every reader of integers and reals.
qint64 integer(const Json &object, std::string_view key);
const Json &objectAt(const Json &object, std::string_view key);
const Json &list(const Json &object, std::string_view key);

std::optional<QString> optionalString(const Json &object, std::string_view key);
std::optional<qint64> optionalInteger(const Json &object, std::string_view key);
std::optional<bool> optionalBool(const Json &object, std::string_view key);
std::optional<double> optionalReal(const Json &object, std::string_view key);
// nullptr when missing or null.
const Json *optionalObject(const Json &object, std::string_view key);
const Json *optionalList(const Json &object, std::string_view key);
// nullptr when missing; JSON null is returned as a value.
const Json *find(const Json &object, std::string_view key);

// A list of texts; missing or null gives an empty list.
QStringList stringList(const Json &object, std::string_view key);

// The value's text form: a string as it is, anything else as its JSON text.
QString textForm(const Json &value);
// Truncation toward zero of a JSON number; `key` names it in the error, also for a number
// beyond a 64-bit integer.
qint64 toInteger(const Json &value, std::string_view key);
// The nearest double of a JSON number; `key` names it in the error, also for a number beyond a
// double's range.
double toReal(const Json &value, std::string_view key);

// Runs `read`; a JsonReadError from inside is re-thrown as seen from `key`.
template <class F>
auto nested(std::string_view key, F &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const JsonReadError &e) {
        throw e.withParent(key);
    }
}

// Reads the object under `key` with `read`, naming the path on failure.
template <class T>
T record(const Json &object, std::string_view key)
{
    const Json &value = objectAt(object, key);
    return nested(key, [&] { return T::fromJson(value); });
}

// Reads the object under `key` when present and not null.
template <class T>
std::optional<T> optionalRecord(const Json &object, std::string_view key)
{
    const Json *value = optionalObject(object, key);
    if (!value)
        return std::nullopt;
    return nested(key, [&] { return T::fromJson(*value); });
}

// Reads every element of the list under `key` with T::fromJson; missing or null gives an
// empty list.
template <class T>
QList<T> recordList(const Json &object, std::string_view key)
{
    QList<T> result;
    const Json *values = optionalList(object, key);
    if (!values)
        return result;
    result.reserve(qsizetype(values->size()));
    for (size_t i = 0; i < values->size(); ++i) {
        const std::string index = std::string(key) + '[' + std::to_string(i) + ']';
        result.append(nested(index, [&] { return T::fromJson((*values)[i]); }));
    }
    return result;
}

} // namespace JsonRead
