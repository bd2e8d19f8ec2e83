/*
 * Settles in one switch whether the style offers the colour, with colours grouped by the styles
 * that have them, and asks for the member name only if it does.
 */
#include "promo_highlight.h"

QString PromoHighlight::member(TextItemType color, DesignRole::Style style)
{
    using T = TextItemType;
    using S = DesignRole::Style;
    bool offered = false;
    switch (color) {
    // Offered in every style; the groups below depend on `style`.
    case T::plain_1:
    case T::basic_1:
    case T::basic_2:
    case T::basic_3:
    case T::dark_1:
    case T::general:
    case T::secondary:
    case T::error:
    case T::success:
        offered = true;
        break;
    case T::plain_2:
    case T::light:
    case T::generalV2:
    case T::secondaryV2:
        offered = style == S::Basic;
        break;
    case T::dark_2:
    case T::hint:
        offered = style == S::Classic;
        break;
    case T::superdark:
        offered = style != S::Modern;
        break;
    case T::tertiary:
        offered = style != S::Basic;
        break;
    case T::green:
        offered = style != S::Classic;
        break;
    // A colour not listed above gets no highlight in any style, so a new one must be added to a
    // group.
    default:
        break;
    }
    return offered ? TextItemTypes::designMember(color) : QString();
}
