import QtQuick
import GuestScreen

// Order sum, discount, spent points and the total to pay.
Column {
    id: root

    property OrderController controller
    readonly property var s: ServiceDisplayScale.scale
    readonly property bool modernDark: ServiceOrvelDesign.isDark
    // Text that would take the column's own colour takes the style's text colour instead:
    // classic labels (basic3, the column itself) take basic1 like the sum; modern text on the
    // `general` column takes basic3 in the dark theme, where basic1 is near-black as well.
    readonly property string modernText: modernDark ? "basic3" : "basic1"
    readonly property color labelColor: ServiceOrvelDesign.tokens.color("plain2", "basic1", modernText)
    readonly property var smallStyle: ServiceOrvelDesign.tokens.text("small2", "small2", "small2")
    readonly property bool discounted: controller.discountValue > 0
    readonly property color positiveColor: ServiceOrvelDesign.tokens.color("green", "secondary", modernDark ? modernText : "secondary")
    readonly property color zeroColor: ServiceOrvelDesign.tokens.color("basic2", "basic3", modernDark ? modernText : "dark1")

    spacing: s.h(10)

    component Divider: Rectangle {
        width: root.width
        height: ServiceOrvelDesign.dividerSize
        color: ServiceOrvelDesign.tokens.color("basic2", "secondary", root.modernDark ? "basic1" : "basic3")
    }

    component Label: Text {
        property var style: root.smallStyle
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width / 2
        font: style.font
        color: root.labelColor
        elide: Text.ElideRight
    }

    Item {
        width: root.width
        height: root.s.h(20)

        Label { text: Translations.texts.upper("orderSummaryName") }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.sumText + " ₽"
            font: root.smallStyle.font
            color: ServiceOrvelDesign.tokens.color("basic3", "basic1", root.modernText)
        }
    }

    Divider {}

    Item {
        width: root.width
        height: root.s.h(20)

        Label { text: Translations.texts.upper("orderSummaryDiscount") }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            WidgetAnimatedCounter {
                textStyle: root.smallStyle
                textColor: root.discounted ? root.positiveColor : root.zeroColor
                value: root.controller.discountValue
                decimalPlaces: root.controller.discountPlaces
                prefix: root.discounted ? "—" : ""
                separator: " "
            }
            Text {
                text: " ₽"
                font: root.smallStyle.font
                color: root.discounted ? root.labelColor : root.zeroColor
            }
        }
    }

    Divider {}

    Item {
        width: root.width
        height: root.s.h(20)

        Label { text: Translations.texts.upper("orderSummaryPoints") }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.pointsSpentText
            font: root.smallStyle.font
            color: root.controller.pointsSpentPositive ? root.positiveColor : root.zeroColor
        }
    }

    Divider {}

    Item {
        width: root.width
        height: Math.max(root.s.h(20), total.height)

        Label {
            style: ServiceOrvelDesign.tokens.text("medium", "medium", "medium")
            text: Translations.texts.upper("orderSummaryTotal")
        }
        WidgetAnimatedCounter {
            id: total

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            textStyle: ServiceOrvelDesign.tokens.text("basic", "basic", "basic", "plain2", "secondary",
                                                      root.modernDark ? root.modernText : "secondary")
            value: root.controller.totalValue
            decimalPlaces: root.controller.totalPlaces
            suffix: " ₽"
            separator: "."
        }
    }
}
