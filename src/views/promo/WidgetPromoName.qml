import QtQuick
import GuestScreen

// A promotion's marked-up name, in the largest size that fits the space it is given; the page
// of its style says how it is aligned, how many lines it takes and whether a long name starts
// smaller.
PromoNameText {
    id: root

    property string promotionName
    // A name longer than eight characters starts two points smaller.
    property bool shrinksLongName: false

    readonly property designTextStyle textStyle: ServiceOrvelDesign.roles.promoName

    name: promotionName
    maxLines: 3
    font: {
        const base = textStyle.font
        const size = textStyle.fontSize
        return Qt.font({
            family: base.family,
            weight: base.weight,
            letterSpacing: base.letterSpacing,
            pixelSize: Math.max(1, Math.round(
                shrinksLongName && promotionName.length > 8 ? size - 2 : size))
        })
    }
    lineHeight: textStyle.lineHeight
    color: textStyle.color.a > 0 ? textStyle.color : "white"
    accentColor: ServiceOrvelDesign.roles.accent.color
    upperCase: ServiceOrvelDesign.isDefaultUpperCase
}
