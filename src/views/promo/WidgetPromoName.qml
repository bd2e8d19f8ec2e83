import QtQuick
import GuestScreen

// A promotion's marked-up name in its card's style, in the largest size that fits the space
// it is given: left-aligned in the basic style, centred in the classic and modern ones; the
// modern style takes two points off a name longer than eight characters.
PromoNameText {
    id: root

    property string promotionName

    readonly property designTextStyle textStyle: ServiceOrvelDesign.roles.promoName

    name: promotionName
    maxLines: ServiceOrvelDesign.isModern ? 2 : 3
    font: {
        const base = textStyle.font
        const size = textStyle.fontSize
        return Qt.font({
            family: base.family,
            weight: base.weight,
            letterSpacing: base.letterSpacing,
            pixelSize: Math.max(1, Math.round(
                ServiceOrvelDesign.isModern && promotionName.length > 8 ? size - 2 : size))
        })
    }
    lineHeight: textStyle.lineHeight
    color: textStyle.color.a > 0 ? textStyle.color : "white"
    accentColor: ServiceOrvelDesign.roles.accent.color
    centered: !ServiceOrvelDesign.isBasic
    upperCase: ServiceOrvelDesign.isDefaultUpperCase
}
