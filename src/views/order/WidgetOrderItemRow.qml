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
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property bool caps: ServiceOrvelDesign.isDefaultUpperCase
    readonly property bool isDivider: row.kind === kindDivider || row.kind === kindPositionDivider
    readonly property designRoles roles: ServiceOrvelDesign.roles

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
            color: root.roles.orderDivider.color
        }

        Item {
            id: line

            visible: !root.isDivider
            width: parent.width
            height: Math.max(nameText.height, priceText.height)

            Text {
                id: nameText

                readonly property designTextStyle style: root.row.kind === root.kindHeader
                                                         ? root.roles.orderModifiersTitle
                                                         : root.roles.orderItemName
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
                color: root.roles.orderModifiersLine.color
            }

            Text {
                id: quantityText

                anchors.right: priceCell.left
                anchors.rightMargin: root.s.w(10)
                visible: priceCell.visible && text !== ""
                width: visible ? implicitWidth : 0
                text: root.row.quantity
                font: root.roles.orderItemPrice.font
                color: root.roles.orderItemPrice.color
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

                    readonly property designTextStyle style: root.row.kind !== root.kindModifier
                                                             ? root.roles.orderItemPrice
                                                             : root.row.surcharge ? root.roles.orderModifierSurcharge
                                                                                  : root.roles.orderModifierCost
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
