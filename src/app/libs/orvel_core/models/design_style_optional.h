#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include "color_styles.h"
#include "design_json.h"
#include "design_style_schema.h"
#include "font_styles.h"
#include "support/json/json_serializable_model.h"
#include "text_style.h"

// What the three optional style records share: every key of the style may be empty; the keys
// themselves and the built-in values come from the style's schema. The style records are thin
// typed faces over this.
class DesignStyleOptional : public JsonSerializableModel
{
public:
    // Language code -> text-style key -> text style (an entry may be empty).
    using Languages = DesignJson::OrderedMap<DesignJson::OrderedMap<std::optional<TextStyle>>>;
    enum class Preset { defaults, light, dark };

    const DesignStyleSchema &styleSchema() const { return *m_schema; }
    // By JSON key ("small_2") or member name ("small2"); empty when unset or unknown here.
    std::optional<TextStyle> textStyle(QStringView name) const;
    std::optional<DesignColor> color(QStringView name) const;
    const std::optional<Languages> &languages() const { return m_languages; }
    // True when every key is set, as in a completed (full) record.
    bool isComplete() const;

    // Text styles, "languages", then colours; empty keys are left out.
    nlohmann::ordered_json toJson() const override;

protected:
    explicit DesignStyleOptional(const DesignStyleSchema &schema);

    void readJson(const nlohmann::ordered_json &json);
    void fill(Preset preset);
    // Every key from `optional`, or from `base` where `optional` has none; "languages" from
    // `optional` or an empty map.
    void complete(const DesignStyleOptional &optional, const DesignStyleOptional &base);
    // This record's JSON with the shared record's entries put over it (whole values).
    nlohmann::ordered_json overlaid(const nlohmann::ordered_json &shared) const;

    const TextStyle &textAt(int index) const;
    QColor colorAt(int index) const;

private:
    const DesignStyleSchema *m_schema;
    std::vector<std::optional<TextStyle>> m_textStyles;
    std::vector<std::optional<DesignColor>> m_colors;
    std::optional<Languages> m_languages;
};

// The typed operations every optional style record offers, returning its own type.
template <class Self>
class DesignStyleOptionalBase : public DesignStyleOptional
{
public:
    static Self fromJson(const nlohmann::ordered_json &json)
    {
        DesignJson::requireObject(json, "design style");
        Self record;
        record.readJson(json);
        return record;
    }
    static Self light() { return preset(Preset::light); }
    static Self dark() { return preset(Preset::dark); }

    Self copyWithFontStyle(const std::optional<FontStyles> &styles) const
    {
        return styles ? Self::fromJson(overlaid(styles->toJson())) : asSelf();
    }
    Self copyWithColorStyle(const std::optional<ColorStyles> &styles) const
    {
        return styles ? Self::fromJson(overlaid(styles->toJson())) : asSelf();
    }

protected:
    DesignStyleOptionalBase()
        : DesignStyleOptional(Self::schema())
    {}

private:
    static Self preset(Preset which)
    {
        Self record;
        record.fill(which);
        return record;
    }
    // A full record answers as its optional form.
    Self asSelf() const
    {
        Self copy;
        static_cast<DesignStyleOptional &>(copy) = *this;
        return copy;
    }
};
