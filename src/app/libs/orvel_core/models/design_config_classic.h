/*
 * Adds non-optional access to the classic style while keeping the whole optional interface through
 * inheritance. The inherited fromJson(), light(), dark() and copyWith functions return
 * DesignConfigClassicOptional, not this class, so their result has to go through fromOptional() to
 * regain these getters.
 */
#pragma once

#include "design_config_classic_optional.h"

// The complete classic style: every getter answers.
class DesignConfigClassic : public DesignConfigClassicOptional
{
public:
    // The built-in defaults.
    DesignConfigClassic();
    // Each key from `optional`, else from `base`; "languages" from `optional`, else empty.
    static DesignConfigClassic fromOptional(const DesignConfigClassicOptional &optional,
                                            const DesignConfigClassic &base);

    // Relies on the map being set: for this style the constructor puts in an empty one, and
    // complete() stores one too. The reference points into the record and ends with it.
    const Languages &languagesMap() const { return *languages(); }

    TextStyle styleSmall12() const;
    TextStyle styleSmall14() const;
    TextStyle styleMedium20() const;
    TextStyle styleName50() const;
    TextStyle styleBasic60() const;
    TextStyle styleBig110() const;
    TextStyle styleTitle70() const;

    QColor colorBasicF8F8F8() const;
    QColor colorBasicD8D8D8() const;
    QColor colorBasic080808() const;
    QColor colorDark808080() const;
    QColor colorDark686868() const;
    QColor colorSuperDark303030() const;
    QColor colorPlain000000() const;
    QColor colorGeneralD1B155() const;
    QColor colorSecondary625225() const;
    QColor colorTertiaryF4B500() const;
    QColor colorHintFFF1DC() const;
    QColor colorErrorD15555() const;
    QColor colorSuccess51CF5E() const;
    QColor colorProcess() const;
};
