#pragma once

#include <QString>

#include "app/libs/orvel_core/services/design_role.h"
#include "app/tools/text_item_type.h"

// The design colour drawn behind a coloured run of a promotion name. Each style offers only
// some of the colours; a run whose colour its style lacks gets no highlight.
struct PromoHighlight
{
    // The style's colour member ("plain1", "generalV2"...), or empty for no highlight.
    static QString member(TextItemType color, DesignRole::Style style);
};
