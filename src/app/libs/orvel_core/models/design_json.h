#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "color_theme.h"
#include "design_color.h"
#include "json_format_error.h"

// The value forms shared by the design and build configuration records: how each field type
// is read from and written to JSON. A missing key or null always reads as empty; a value of
// the wrong type throws JsonFormatError, except the number and colour-theme forms, which read
// unusable values as empty.
namespace DesignJson {

using Json = nlohmann::ordered_json;

// A JSON object read as an ordered map; the key order is kept for writing.
template <class V>
struct OrderedMap
{
    std::vector<std::pair<QString, V>> entries;
    bool operator==(const OrderedMap &) const = default;
};

[[noreturn]] void typeError(const char *key, const char *expected, const Json &value);
QString text(const Json &value, const char *key);
std::optional<double> number(const Json &value);

// Records: an object read by T::fromJson and written by toJson.
template <class T>
struct Codec
{
    static std::optional<T> read(const Json &value, const char *key)
    {
        if (!value.is_object())
            typeError(key, "object", value);
        return T::fromJson(value);
    }
    static Json write(const T &value) { return value.toJson(); }
};

template <>
struct Codec<QString>
{
    static std::optional<QString> read(const Json &value, const char *key)
    {
        return text(value, key);
    }
    static Json write(const QString &value) { return value.toStdString(); }
};

// "Any": the JSON value itself.
template <>
struct Codec<Json>
{
    static std::optional<Json> read(const Json &value, const char *) { return value; }
    static Json write(const Json &value) { return value; }
};

template <>
struct Codec<double>
{
    static std::optional<double> read(const Json &value, const char *) { return number(value); }
    static Json write(double value) { return value; }
};

template <>
struct Codec<DesignColor>
{
    static std::optional<DesignColor> read(const Json &value, const char *key)
    {
        return DesignColor::parse(text(value, key));
    }
    static Json write(const DesignColor &value) { return value.toText().toStdString(); }
};

template <>
struct Codec<ColorTheme>
{
    static std::optional<ColorTheme> read(const Json &value, const char *)
    {
        return value.is_string() ? colorThemeFromText(QString::fromStdString(value)) : std::nullopt;
    }
    static Json write(ColorTheme value) { return colorThemeText(value).toStdString(); }
};

template <class T>
struct Codec<std::vector<T>>
{
    static std::optional<std::vector<T>> read(const Json &value, const char *key)
    {
        if (!value.is_array())
            typeError(key, "list", value);
        std::vector<T> list;
        for (const Json &item : value) {
            auto element = item.is_null() ? std::nullopt : Codec<T>::read(item, key);
            if (!element)
                typeError(key, "list element", item);
            list.push_back(std::move(*element));
        }
        return list;
    }
    static Json write(const std::vector<T> &value)
    {
        Json list = Json::array();
        for (const T &item : value)
            list.push_back(Codec<T>::write(item));
        return list;
    }
};

template <class V>
struct Codec<OrderedMap<V>>
{
    static std::optional<OrderedMap<V>> read(const Json &value, const char *key)
    {
        if (!value.is_object())
            typeError(key, "map", value);
        OrderedMap<V> map;
        for (const auto &[name, item] : value.items()) {
            auto element = item.is_null() ? std::nullopt : Codec<V>::read(item, key);
            if (!element)
                typeError(key, "map value", item);
            map.entries.emplace_back(QString::fromStdString(name), std::move(*element));
        }
        return map;
    }
    static Json write(const OrderedMap<V> &value)
    {
        Json map = Json::object();
        for (const auto &[name, item] : value.entries)
            map[name.toStdString()] = Codec<V>::write(item);
        return map;
    }
};

template <class T>
std::optional<T> read(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return Codec<T>::read(*it, key);
}

template <class T>
void writeIfSet(Json &object, const char *key, const std::optional<T> &value)
{
    if (value)
        object[key] = Codec<T>::write(*value);
}

// Every reader takes a JSON object; anything else rejects the record.
void requireObject(const Json &json, const char *record);

} // namespace DesignJson
