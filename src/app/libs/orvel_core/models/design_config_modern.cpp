/*
 * Gives the modern style its typed getters over slots that are addressed by schema position. The
 * constructor and fromOptional() put the values in; after that a getter goes from JSON key to
 * index through schema() and from index to value through textAt() or colorAt(). The key set
 * differs from the classic one: "green" exists here, while "title", "dark_2" and "superdark" do
 * not, so getters cannot be copied between the two classes unchecked.
 */
#include "design_config_modern.h"

DesignConfigModern::DesignConfigModern()
{
    // Takes text styles and colours from the modern schema, since the base class was constructed
    // with that schema's address.
    fill(Preset::defaults);
}

DesignConfigModern DesignConfigModern::fromOptional(const DesignConfigModernOptional &optional,
                                                    const DesignConfigModern &base)
{
    DesignConfigModern record;
    // `optional` and `base` share the modern schema, which lets complete() match their slots by
    // index alone.
    record.complete(optional, base);
    return record;
}

TextStyle DesignConfigModern::styleSmall12() const
{
    // textAt() returns a reference into the record; returning by value gives the caller a copy
    // that outlives it.
    return textAt(schema().textIndex(u"small"));
}

TextStyle DesignConfigModern::styleSmall14() const
{
    return textAt(schema().textIndex(u"small_2"));
}

TextStyle DesignConfigModern::styleMedium20() const
{
    return textAt(schema().textIndex(u"medium"));
}

TextStyle DesignConfigModern::styleName42() const
{
    return textAt(schema().textIndex(u"name"));
}

TextStyle DesignConfigModern::styleBasic60() const
{
    return textAt(schema().textIndex(u"basic"));
}

TextStyle DesignConfigModern::styleBig100() const
{
    return textAt(schema().textIndex(u"big"));
}

QColor DesignConfigModern::colorBasicF0F0F0() const
{
    return colorAt(schema().colorIndex(u"basic_1"));
}

QColor DesignConfigModern::colorBasicD0D0D0() const
{
    return colorAt(schema().colorIndex(u"basic_2"));
}

QColor DesignConfigModern::colorBasic202020() const
{
    return colorAt(schema().colorIndex(u"basic_3"));
}

QColor DesignConfigModern::colorPlain000000() const
{
    return colorAt(schema().colorIndex(u"plain_1"));
}

QColor DesignConfigModern::colorGeneralFF6060() const
{
    return colorAt(schema().colorIndex(u"general"));
}

QColor DesignConfigModern::colorSecondaryFFDC60() const
{
    return colorAt(schema().colorIndex(u"secondary"));
}

QColor DesignConfigModern::colorTertiaryFFEEB1() const
{
    return colorAt(schema().colorIndex(u"tertiary"));
}

QColor DesignConfigModern::colorDark583030() const
{
    return colorAt(schema().colorIndex(u"dark_1"));
}

QColor DesignConfigModern::colorGreen00740C() const
{
    return colorAt(schema().colorIndex(u"green"));
}

QColor DesignConfigModern::colorError7F0000() const
{
    return colorAt(schema().colorIndex(u"error"));
}

QColor DesignConfigModern::colorSuccess027F00() const
{
    return colorAt(schema().colorIndex(u"success"));
}

QColor DesignConfigModern::colorProcess() const
{
    // The default is 0xFF5F4E11, but a record completed from the light preset gives 0xFFD8B845
    // here.
    return colorAt(schema().colorIndex(u"process"));
}

QColor DesignConfigModern::colorHint() const
{
    return colorAt(schema().colorIndex(u"hint"));
}
