import QtQuick
import GuestScreen

// One line of the order list: a product, a modifier, a modifiers header or a divider.
Item {
    id: root

    // Kinds as the order controller numbers them.
    readonly property int kindProduct: 0
    readonly property int kindHeader: 1
    readonly property int kindModifier: 2
    readonly property int kindDivider: 3
    readonly property int kindPositionDivider: 4

    property var row
    property WidgetOrderItemPriceWidthController priceWidthController
    readonly property var s: ServiceDisplayScale.scale
    readonly property bool caps: ServiceOrvelDesign.isDefaultUpperCase
    readonly property bool isDivider: row.kind === kindDivider || row.kind === kindPositionDivider
    readonly property var nameStyle: ServiceOrvelDesign.tokens.text("small2", "small2", "small2",
                                                                    "basic3", "basic1", "basic3")
    readonly property var priceStyle: ServiceOrvelDesign.tokens.text("gSmall2", "small2", "small2",
                                                                     "basic3", "basic1", "basic3")
    readonly property var modifierCostStyle: row.surcharge
        ? ServiceOrvelDesign.tokens.text("gSmall2", "small2", "small2", "dark1", "tertiary", "tertiary")
        : ServiceOrvelDesign.tokens.text("gSmall2", "small2", "small2", "dark1", "dark1", "dark1")
    readonly property var headerStyle: ServiceOrvelDesign.tokens.text("gSmall2", "small", "small",
                                                                      "dark1", "dark1", "basic3")

    height: s.h(row.gapBefore) + content.height
    implicitHeight: height

    Item {
        id: content

        x: root.s.w(20) * root.row.indent
        y: root.s.h(root.row.gapBefore)
        width: root.width - x
        height: root.isDivider ? ServiceOrvelDesign.dividerSize : line.height

        Rectangle {
            anchors.fill: parent
            visible: root.isDivider
            color: ServiceOrvelDesign.tokens.color("basic2", "secondary",
                                                   ServiceOrvelDesign.isDark ? "basic1" : "basic3")
        }

        Item {
            id: line

            visible: !root.isDivider
            width: parent.width
            height: Math.max(nameText.height, priceText.height)

            Text {
                id: nameText

                readonly property var style: root.row.kind === root.kindHeader ? root.headerStyle : root.nameStyle
                width: parent.width - (priceCell.visible ? priceCell.width + quantityText.width + root.s.w(20) : 0)
                       - (root.row.kind === root.kindHeader ? root.s.w(30) : 0)
                text: root.row.kind === root.kindHeader ? Translations.texts.upper("orderModifiersTitle")
                      : (root.caps ? root.row.name.toUpperCase() : root.row.name)
                font: style.font
                color: style.color
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: style.pixelLineHeight
            }

            Rectangle {
                visible: root.row.kind === root.kindHeader
                anchors.left: nameText.left
                anchors.leftMargin: nameText.contentWidth + root.s.w(30)
                anchors.right: parent.right
                anchors.bottom: nameText.bottom
                height: ServiceOrvelDesign.isClassic ? 1.5 : 1
                color: ServiceOrvelDesign.tokens.color("basic2", "secondary", "basic3")
            }

            Text {
                id: quantityText

                anchors.right: priceCell.left
                anchors.rightMargin: root.s.w(10)
                visible: priceCell.visible && text !== ""
                width: visible ? implicitWidth : 0
                text: root.row.quantity
                font: root.priceStyle.font
                color: root.priceStyle.color
            }

            Item {
                id: priceCell

                readonly property real natural: priceText.implicitWidth
                anchors.right: parent.right
                visible: root.row.price !== ""
                width: Math.max(natural, root.priceWidthController.widthInForce > 0
                                ? root.priceWidthController.widthInForce : root.s.w(70))
                height: priceText.height

                Text {
                    id: priceText

                    readonly property var style: root.row.kind === root.kindModifier ? root.modifierCostStyle : root.priceStyle
                    anchors.right: parent.right
                    text: root.row.price + " ₽"
                    font: style.font
                    color: style.color
                }

                // Measured after the list has been reset for the new order.
                Component.onCompleted: if (root.row.price !== "") Qt.callLater(() => root.priceWidthController.checkWidth(natural))
            }
        }
    }
}
