import QtQuick
import GuestScreen

// One line of the order list: a product, a modifier or the header of a modifiers block, with
// the divider above it when it opens a position or a part of a compound one.
Item {
    id: root

    required property int index
    required property int kind
    required property int indent
    required property string name
    required property string quantity
    required property string price
    required property bool surcharge
    required property bool divided
    required property int dividerGap
    required property int gapBefore
    property WidgetOrderItemPriceWidthController priceWidthController
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property bool isHeader: kind === OrderListModel.ModifiersHeader
    readonly property real dividerHeight: divided ? s.h(dividerGap) + ServiceOrvelDesign.dividerSize : 0

    // A price cell reports its width once laid out, and again whenever the measuring restarts
    // for a new order.
    function measure() {
        if (root.price !== "" && root.index >= 0)
            root.priceWidthController.checkWidth(priceCell.natural)
    }

    height: dividerHeight + s.h(gapBefore) + line.height

    Component.onCompleted: measure()

    Connections {
        target: root.priceWidthController

        function onRestarted() {
            root.measure()
        }
    }

    Rectangle {
        visible: root.divided
        x: root.s.w(20) * root.indent
        y: root.s.h(root.dividerGap)
        width: root.width - x
        height: ServiceOrvelDesign.dividerSize
        color: root.roles.orderDivider.color
    }

    Item {
        id: line

        x: root.s.w(20) * root.indent
        y: root.dividerHeight + root.s.h(root.gapBefore)
        width: root.width - x
        height: Math.max(nameText.height, priceText.height)

        Text {
            id: nameText

            readonly property designTextStyle style: root.isHeader ? root.roles.orderModifiersTitle
                                                                   : root.roles.orderItemName
            textFormat: Text.PlainText
            width: parent.width - (priceCell.visible ? priceCell.width + quantityText.width + root.s.w(20) : 0)
                   - (root.isHeader ? root.s.w(30) : 0)
            text: root.isHeader ? Translations.texts.text("orderModifiersTitle")
                  : (ServiceOrvelDesign.isDefaultUpperCase ? root.name.toUpperCase() : root.name)
            font: style.font
            color: style.color
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: style.pixelLineHeight
        }

        Rectangle {
            visible: root.isHeader
            anchors.left: nameText.left
            anchors.leftMargin: nameText.contentWidth + root.s.w(30)
            anchors.right: parent.right
            anchors.bottom: nameText.bottom
            height: root.roles.orderModifiersLineWidth
            color: root.roles.orderModifiersLine.color
        }

        Text {
            id: quantityText

            textFormat: Text.PlainText
            anchors.right: priceCell.left
            anchors.rightMargin: root.s.w(10)
            // Sized by its text: no width when there is no quantity.
            visible: priceCell.visible && text !== ""
            text: root.quantity
            font: root.roles.orderItemPrice.font
            color: root.roles.orderItemPrice.color
        }

        Item {
            id: priceCell

            readonly property real natural: priceText.implicitWidth
            anchors.right: parent.right
            visible: root.price !== ""
            width: Math.max(natural, root.priceWidthController.widthInForce > 0
                            ? root.priceWidthController.widthInForce : root.s.w(70))
            height: priceText.height

            Text {
                id: priceText

                objectName: "orderItemPrice"
                readonly property designTextStyle style: root.kind !== OrderListModel.Modifier
                                                         ? root.roles.orderItemPrice
                                                         : root.surcharge ? root.roles.orderModifierSurcharge
                                                                          : root.roles.orderModifierCost
                textFormat: Text.PlainText
                anchors.right: parent.right
                text: root.price + " ₽"
                font: style.font
                color: style.color
            }
        }
    }
}
