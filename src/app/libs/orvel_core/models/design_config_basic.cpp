/*
 * Builds a basic style with a value for each key and gives named access to its texts and colours.
 * Construction fills in the defaults, fromOptional then completes the record from the given style
 * and a base, and each getter finds its value through the key's index in the shared schema. The
 * keys used here must match those in the schema table.
 */
#include "design_config_basic.h"

DesignConfigBasic::DesignConfigBasic()
{
    // Filling here means a record made without fromOptional can already answer its getters.
    fill(Preset::defaults);
}

DesignConfigBasic DesignConfigBasic::fromOptional(const DesignConfigBasicOptional &optional,
                                                  const DesignConfigBasic &base)
{
    DesignConfigBasic record;
    // If the optional style sets only "general", that colour comes from it and the other colours
    // come from the base, not from the defaults filled in by the constructor.
    record.complete(optional, base);
    return record;
}

TextStyle DesignConfigBasic::styleSmall12() const
{
    // The schema gives the position and the record gives the value, so a changed style is
    // returned, not the table's default.
    return textAt(schema().textIndex(u"small"));
}

TextStyle DesignConfigBasic::styleSmall14() const
{
    return textAt(schema().textIndex(u"small_2"));
}

TextStyle DesignConfigBasic::styleGSmall2() const
{
    return textAt(schema().textIndex(u"g_small_2"));
}

TextStyle DesignConfigBasic::styleMedium20() const
{
    return textAt(schema().textIndex(u"medium"));
}

TextStyle DesignConfigBasic::styleName40() const
{
    return textAt(schema().textIndex(u"name"));
}

TextStyle DesignConfigBasic::styleBasic60() const
{
    // This "basic" is the key of a text style; the schema itself carries the same name.
    return textAt(schema().textIndex(u"basic"));
}

TextStyle DesignConfigBasic::styleBig100() const
{
    return textAt(schema().textIndex(u"big"));
}

QColor DesignConfigBasic::colorPlainFFFFFF() const
{
    // The hex digits in the colour getters' names are the defaults only: with a base holding the
    // dark preset, plain_1 is 0xFF000000 although the name says FFFFFF.
    return colorAt(schema().colorIndex(u"plain_1"));
}

QColor DesignConfigBasic::colorPlain000000() const
{
    return colorAt(schema().colorIndex(u"plain_2"));
}

QColor DesignConfigBasic::colorBasicF8F8F8() const
{
    return colorAt(schema().colorIndex(u"basic_1"));
}

QColor DesignConfigBasic::colorBasicD8D8D8() const
{
    return colorAt(schema().colorIndex(u"basic_2"));
}

QColor DesignConfigBasic::color101010() const
{
    return colorAt(schema().colorIndex(u"basic_3"));
}

QColor DesignConfigBasic::colorDark606060() const
{
    return colorAt(schema().colorIndex(u"dark_1"));
}

QColor DesignConfigBasic::colorSuperDark383838() const
{
    return colorAt(schema().colorIndex(u"superdark"));
}

QColor DesignConfigBasic::colorLight202020() const
{
    return colorAt(schema().colorIndex(u"light"));
}

QColor DesignConfigBasic::colorGeneralFF1E1E() const
{
    return colorAt(schema().colorIndex(u"general"));
}

QColor DesignConfigBasic::colorGeneral008D42() const
{
    // The "_v2" keys are colours of their own; this one does not follow a change to "general".
    return colorAt(schema().colorIndex(u"general_v2"));
}

QColor DesignConfigBasic::colorSecondaryFEC001() const
{
    return colorAt(schema().colorIndex(u"secondary"));
}

QColor DesignConfigBasic::colorSecondaryFE9901() const
{
    return colorAt(schema().colorIndex(u"secondary_v2"));
}

QColor DesignConfigBasic::colorGreen43AF00() const
{
    return colorAt(schema().colorIndex(u"green"));
}

QColor DesignConfigBasic::colorErrorFF1E1E() const
{
    return colorAt(schema().colorIndex(u"error"));
}

QColor DesignConfigBasic::colorSuccess42AF00() const
{
    return colorAt(schema().colorIndex(u"success"));
}

QColor DesignConfigBasic::colorHint() const
{
    return colorAt(schema().colorIndex(u"hint"));
}

QColor DesignConfigBasic::colorProcess() const
{
    return colorAt(schema().colorIndex(u"process"));
}
