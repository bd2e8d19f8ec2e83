/*
 * Offers the modern style as plain values on top of its optional form. Functions inherited from
 * the base, such as fromJson() or dark(), give back a DesignConfigModernOptional, and
 * fromOptional() turns that into a full record with a fallback for the keys it lacks.
 */
#pragma once

#include "design_config_modern_optional.h"

// The complete modern style: every getter answers.
class DesignConfigModern : public DesignConfigModernOptional
{
public:
    // The built-in defaults.
    DesignConfigModern();
    // Each key from `optional`, else from `base`; "languages" from `optional`, else empty.
    static DesignConfigModern fromOptional(const DesignConfigModernOptional &optional,
                                           const DesignConfigModern &base);

    const Languages &languagesMap() const { return *languages(); }

    TextStyle styleSmall12() const;
    TextStyle styleSmall14() const;
    TextStyle styleMedium20() const;
    TextStyle styleName42() const;
    TextStyle styleBasic60() const;
    TextStyle styleBig100() const;

    // The hex digits in these names are the schema's default colours, not a promise: with the dark
    // preset merged in, colorBasicF0F0F0() returns 0xFF202020.
    QColor colorBasicF0F0F0() const;
    QColor colorBasicD0D0D0() const;
    QColor colorBasic202020() const;
    QColor colorPlain000000() const;
    QColor colorGeneralFF6060() const;
    QColor colorSecondaryFFDC60() const;
    QColor colorTertiaryFFEEB1() const;
    QColor colorDark583030() const;
    QColor colorGreen00740C() const;
    QColor colorError7F0000() const;
    QColor colorSuccess027F00() const;
    QColor colorProcess() const;
    QColor colorHint() const;
};
