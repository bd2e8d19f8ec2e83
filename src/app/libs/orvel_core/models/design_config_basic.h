/*
 * Offers the basic style as plain values instead of optional ones. Records start from the defaults
 * or come from fromOptional, and the getters read them by schema key.
 */
#pragma once

#include "design_config_basic_optional.h"

// The complete basic style: every getter answers.
class DesignConfigBasic : public DesignConfigBasicOptional
{
public:
    // The built-in defaults.
    DesignConfigBasic();
    // Each key from `optional`, else from `base`; "languages" from `optional`, else empty.
    static DesignConfigBasic fromOptional(const DesignConfigBasicOptional &optional,
                                          const DesignConfigBasic &base);

    // Dereferences without a check, so languages() must hold a value. The result is a reference;
    // the record has to outlive its use.
    const Languages &languagesMap() const { return *languages(); }

    // A number at the end of a name is mostly the default size, as 12 for "small"; styleGSmall2
    // takes its 2 from the key "g_small_2", whose size is 16.
    TextStyle styleSmall12() const;
    TextStyle styleSmall14() const;
    TextStyle styleGSmall2() const;
    TextStyle styleMedium20() const;
    TextStyle styleName40() const;
    TextStyle styleBasic60() const;
    TextStyle styleBig100() const;

    // Names quote default colours; the value returned may differ.
    QColor colorPlainFFFFFF() const;
    QColor colorPlain000000() const;
    QColor colorBasicF8F8F8() const;
    QColor colorBasicD8D8D8() const;
    QColor color101010() const;
    QColor colorDark606060() const;
    QColor colorSuperDark383838() const;
    QColor colorLight202020() const;
    QColor colorGeneralFF1E1E() const;
    QColor colorGeneral008D42() const;
    QColor colorSecondaryFEC001() const;
    QColor colorSecondaryFE9901() const;
    QColor colorGreen43AF00() const;
    QColor colorErrorFF1E1E() const;
    QColor colorSuccess42AF00() const;
    QColor colorHint() const;
    QColor colorProcess() const;
};
