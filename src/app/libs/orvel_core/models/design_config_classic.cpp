/*
 * Turns the index-based storage of the classic style into typed getters that return a plain
 * TextStyle or QColor instead of an optional. A record gets its values from the constructor, which
 * loads the schema's default column, or from fromOptional(), which merges a partial record over a
 * full one. Each getter looks up its JSON key in schema() at call time and reads the slot at that
 * index, so the key literals here must match the keys of the classic schema.
 */
#include "design_config_classic.h"

DesignConfigClassic::DesignConfigClassic()
{
    // The base constructor sizes the slots but leaves them empty; without this fill, textAt() and
    // colorAt() would throw std::bad_optional_access.
    fill(Preset::defaults);
}

DesignConfigClassic DesignConfigClassic::fromOptional(const DesignConfigClassicOptional &optional,
                                                      const DesignConfigClassic &base)
{
    DesignConfigClassic record;
    // The record starts with the defaults, but complete() overwrites all its slots, so a key
    // missing from `optional` takes the value in `base`, not the built-in one.
    record.complete(optional, base);
    return record;
}

TextStyle DesignConfigClassic::styleSmall12() const
{
    return textAt(schema().textIndex(u"small"));
}

TextStyle DesignConfigClassic::styleSmall14() const
{
    // "small_2" is at index 1 in the schema; a misspelt key would give -1 and make the lookup
    // throw std::out_of_range.
    return textAt(schema().textIndex(u"small_2"));
}

TextStyle DesignConfigClassic::styleMedium20() const
{
    return textAt(schema().textIndex(u"medium"));
}

TextStyle DesignConfigClassic::styleName50() const
{
    return textAt(schema().textIndex(u"name"));
}

TextStyle DesignConfigClassic::styleBasic60() const
{
    return textAt(schema().textIndex(u"basic"));
}

TextStyle DesignConfigClassic::styleBig110() const
{
    return textAt(schema().textIndex(u"big"));
}

TextStyle DesignConfigClassic::styleTitle70() const
{
    return textAt(schema().textIndex(u"title"));
}

QColor DesignConfigClassic::colorBasicF8F8F8() const
{
    return colorAt(schema().colorIndex(u"basic_1"));
}

QColor DesignConfigClassic::colorBasicD8D8D8() const
{
    return colorAt(schema().colorIndex(u"basic_2"));
}

QColor DesignConfigClassic::colorBasic080808() const
{
    return colorAt(schema().colorIndex(u"basic_3"));
}

QColor DesignConfigClassic::colorDark808080() const
{
    return colorAt(schema().colorIndex(u"dark_1"));
}

QColor DesignConfigClassic::colorDark686868() const
{
    return colorAt(schema().colorIndex(u"dark_2"));
}

QColor DesignConfigClassic::colorSuperDark303030() const
{
    return colorAt(schema().colorIndex(u"superdark"));
}

QColor DesignConfigClassic::colorPlain000000() const
{
    return colorAt(schema().colorIndex(u"plain_1"));
}

QColor DesignConfigClassic::colorGeneralD1B155() const
{
    // Gives 0xFFD1B155 only while the default stands; a record merged with another "general"
    // returns that colour under the same getter name.
    return colorAt(schema().colorIndex(u"general"));
}

QColor DesignConfigClassic::colorSecondary625225() const
{
    return colorAt(schema().colorIndex(u"secondary"));
}

QColor DesignConfigClassic::colorTertiaryF4B500() const
{
    return colorAt(schema().colorIndex(u"tertiary"));
}

QColor DesignConfigClassic::colorHintFFF1DC() const
{
    return colorAt(schema().colorIndex(u"hint"));
}

QColor DesignConfigClassic::colorErrorD15555() const
{
    return colorAt(schema().colorIndex(u"error"));
}

QColor DesignConfigClassic::colorSuccess51CF5E() const
{
    return colorAt(schema().colorIndex(u"success"));
}

QColor DesignConfigClassic::colorProcess() const
{
    return colorAt(schema().colorIndex(u"process"));
}
