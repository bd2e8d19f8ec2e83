import QtQuick
import GuestScreen

// Order sum, discount, spent points and the total to pay.
Column {
    id: root

    property OrderController controller
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property bool discounted: controller.discountValue > 0

    spacing: s.h(10)

    component Divider: Rectangle {
        width: parent.width
        height: ServiceOrvelDesign.dividerSize
        color: ServiceOrvelDesign.roles.orderDivider.color
    }

    component Label: Text {
        property designTextStyle style: ServiceOrvelDesign.roles.orderSummaryLabel
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width / 2
        font: style.font
        color: style.color
        elide: Text.ElideRight
    }

    Item {
        width: root.width
        height: root.s.h(20)

        Label { text: Translations.texts.upper("orderSummaryName") }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.sumText + " ₽"
            font: root.roles.orderSummarySum.font
            color: root.roles.orderSummarySum.color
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
                objectName: "discountValue"
                textStyle: root.roles.orderSummaryLabel
                textColor: root.discounted ? root.roles.orderSummaryPositive.color
                                           : root.roles.orderSummaryZero.color
                value: root.controller.discountValue
                decimalPlaces: root.controller.discountPlaces
                prefix: root.discounted ? "—" : ""
                separator: " "
            }
            Text {
                objectName: "discountCurrency"
                textFormat: Text.PlainText
                text: " ₽"
                font: root.roles.orderSummaryLabel.font
                color: root.discounted ? root.roles.orderSummaryLabel.color
                                       : root.roles.orderSummaryZero.color
            }
        }
    }

    Divider {}

    Item {
        width: root.width
        height: root.s.h(20)

        Label { text: Translations.texts.upper("orderSummaryPoints") }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            objectName: "pointsValue"
            text: root.controller.pointsSpentText
            font: root.roles.orderSummaryLabel.font
            color: root.controller.pointsSpentPositive ? root.roles.orderSummaryPositive.color
                                                       : root.roles.orderSummaryZero.color
        }
    }

    Divider {}

    Item {
        width: root.width
        height: Math.max(root.s.h(20), total.height)

        Label {
            style: root.roles.orderSummaryTotalLabel
            text: Translations.texts.upper("orderSummaryTotal")
        }
        WidgetAnimatedCounter {
            id: total

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            textStyle: root.roles.orderSummaryTotal
            value: root.controller.totalValue
            decimalPlaces: root.controller.totalPlaces
            suffix: " ₽"
            separator: "."
        }
    }
}
