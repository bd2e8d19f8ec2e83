/*
 * Implements storage, JSON conversion, preset filling and merging for all style records, driven by
 * the schema passed to the constructor. Text styles and colours sit in two vectors that run
 * parallel to the schema's lists, so slot i belongs to entry i. The optional factories start from
 * an empty record and then call readJson() or fill(); full records use fill() and complete().
 * "languages" is not part of the schema lists and is handled separately in each step.
 */
#include "design_style_optional.h"

#include <algorithm>

// The schema is kept by address and must outlive the record. The vectors get their size here, and
// the loops below rely on it matching the schema.
DesignStyleOptional::DesignStyleOptional(const DesignStyleSchema &schema)
    : m_schema(&schema)
    , m_textStyles(schema.textStyles.size())
    , m_colors(schema.colors.size())
{}

std::optional<TextStyle> DesignStyleOptional::textStyle(QStringView name) const
{
    const int index = m_schema->textIndex(name);
    // The sign is tested before the cast, since -1 as size_t would index far past the end.
    return index < 0 ? std::nullopt : m_textStyles[size_t(index)];
}

std::optional<DesignColor> DesignStyleOptional::color(QStringView name) const
{
    const int index = m_schema->colorIndex(name);
    return index < 0 ? std::nullopt : m_colors[size_t(index)];
}

bool DesignStyleOptional::isComplete() const
{
    const auto set = [](const auto &value) { return value.has_value(); };
    // "languages" counts as a key too: a record from light() has all its text styles and colours
    // but is not complete.
    return m_languages && std::all_of(m_textStyles.begin(), m_textStyles.end(), set) &&
           std::all_of(m_colors.begin(), m_colors.end(), set);
}

void DesignStyleOptional::readJson(const nlohmann::ordered_json &json)
{
    for (size_t i = 0; i < m_textStyles.size(); ++i)
        m_textStyles[i] = DesignJson::read<TextStyle>(json, m_schema->textStyles[i].key);
    m_languages.reset();
    const auto languages = json.find("languages");
    if (languages != json.end() && !languages->is_null()) {
        if (!languages->is_object())
            DesignJson::typeError("languages", "map", *languages);
        Languages parsed;
        for (const auto &[code, styles] : languages->items()) {
            if (!styles.is_object())
                DesignJson::typeError("languages", "map", styles);
            DesignJson::OrderedMap<std::optional<TextStyle>> entries;
            for (const auto &[key, style] : styles.items()) {
                std::optional<TextStyle> value;
                // A null style keeps its key with an empty value, whereas the general OrderedMap
                // codec rejects null. Errors name "languages", not the inner key.
                if (!style.is_null())
                    value = DesignJson::Codec<TextStyle>::read(style, "languages");
                entries.entries.emplace_back(QString::fromStdString(key), std::move(value));
            }
            parsed.entries.emplace_back(QString::fromStdString(code), std::move(entries));
        }
        // Stored only after the whole map has parsed; a missing or null key leaves it empty.
        m_languages = std::move(parsed);
    }
    for (size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i] = DesignJson::read<DesignColor>(json, m_schema->colors[i].key);
}

void DesignStyleOptional::fill(Preset preset)
{
    for (size_t i = 0; i < m_textStyles.size(); ++i)
        m_textStyles[i] = m_schema->textStyles[i].value;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        const auto &entry = m_schema->colors[i];
        m_colors[i] = DesignColor{preset == Preset::light  ? entry.light
                                  : preset == Preset::dark ? entry.dark
                                                           : entry.defaultValue};
    }
    // An empty map differs from none: toJson() writes "languages": {} for the first and leaves the
    // key out for the second.
    if (preset == Preset::defaults && m_schema->defaultHasLanguages)
        m_languages = Languages{};
}

void DesignStyleOptional::complete(const DesignStyleOptional &optional,
                                   const DesignStyleOptional &base)
{
    // Slots are paired by index without a bounds check, so both arguments must have the same
    // schema as this record.
    for (size_t i = 0; i < m_textStyles.size(); ++i)
        m_textStyles[i] =
            optional.m_textStyles[i] ? optional.m_textStyles[i] : base.m_textStyles[i];
    for (size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i] = optional.m_colors[i] ? optional.m_colors[i] : base.m_colors[i];
    // The languages in `base` are not consulted, unlike its other values.
    m_languages = optional.m_languages.value_or(Languages{});
}

nlohmann::ordered_json DesignStyleOptional::overlaid(const nlohmann::ordered_json &shared) const
{
    // Own values go in first so that the shared ones win. A key already present keeps its place
    // and a new one is appended; when the result is read back, keys the style does not know are
    // dropped.
    nlohmann::ordered_json json = toJson();
    for (const auto &[key, value] : shared.items())
        json[key] = value;
    return json;
}

nlohmann::ordered_json DesignStyleOptional::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (size_t i = 0; i < m_textStyles.size(); ++i)
        DesignJson::writeIfSet(json, m_schema->textStyles[i].key, m_textStyles[i]);
    if (m_languages) {
        nlohmann::ordered_json languages = nlohmann::ordered_json::object();
        for (const auto &[code, styles] : m_languages->entries) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::object();
            // An empty entry is written as null, which readJson() turns back into an empty entry,
            // so the key survives a round trip.
            for (const auto &[key, style] : styles.entries)
                entries[key.toStdString()] = style ? style->toJson() : nlohmann::ordered_json();
            languages[code.toStdString()] = std::move(entries);
        }
        json["languages"] = std::move(languages);
    }
    for (size_t i = 0; i < m_colors.size(); ++i)
        DesignJson::writeIfSet(json, m_schema->colors[i].key, m_colors[i]);
    return json;
}

const TextStyle &DesignStyleOptional::textAt(int index) const
{
    // Throws for index -1, which becomes a huge size_t, and for an empty slot. The reference is
    // valid only while the record lives unchanged.
    return m_textStyles.at(size_t(index)).value();
}

QColor DesignStyleOptional::colorAt(int index) const
{
    return m_colors.at(size_t(index)).value().toQColor();
}
