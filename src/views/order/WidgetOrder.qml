import QtQuick
import GuestScreen

// The order column: title, positions, loyalty tiles and the summary.
Item {
    id: root

    property bool staffButtonsVisible: false
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property bool caps: ServiceOrvelDesign.isDefaultUpperCase

    OrderController {
        id: order

        onOrderChanged: root.relayout()
    }

    WidgetOrderItemPriceWidthController {
        id: priceWidth
    }

    function relayout() {
        priceWidth.reset()
        priceWidth.expectedCount = order.expectedPriceCount
        // After the new rows are laid out, so the end is known.
        Qt.callLater(() => scrollToEnd.restart())
    }

    Rectangle {
        id: titleBar

        width: parent.width
        height: root.s.h(80)
        color: ServiceOrvelDesign.roles.accent.color

        Text {
            anchors.left: parent.left
            anchors.leftMargin: root.s.w(30)
            anchors.right: staffIcons.left
            anchors.verticalCenter: parent.verticalCenter
            text: Translations.texts.upper("orderTitle") + (order.number !== "" ? " " + order.number : "")
            font: ServiceOrvelDesign.roles.orderTitle.font
            color: ServiceOrvelDesign.roles.orderTitle.color
            elide: Text.ElideRight
        }

        Row {
            id: staffIcons

            anchors.right: parent.right
            anchors.rightMargin: root.s.w(30)
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.s.w(16)
            visible: root.staffButtonsVisible
            width: visible ? implicitWidth : 0

            WidgetAppIcon {
                objectName: "settingsIcon"
                size: root.s.w(32)
                asset: "assets/icons/settings.32.svg"
                hasColor: true
                color: ServiceOrvelDesign.roles.orderStaffIcon.color
                onTapped: order.tapSettings()
            }
        }
    }

    Flickable {
        id: list

        anchors.top: titleBar.bottom
        anchors.topMargin: root.s.h(24)
        anchors.bottom: loyalty.top
        anchors.bottomMargin: root.s.h(20)
        x: root.s.w(30)
        width: parent.width - 2 * root.s.w(30)
        contentHeight: rows.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows

            width: parent.width

            Repeater {
                model: order.rows

                WidgetOrderItemRow {
                    width: rows.width
                    row: modelData
                    priceWidthController: priceWidth
                }
            }
        }

        NumberAnimation on contentY {
            id: scrollToEnd

            running: false
            to: Math.max(0, list.contentHeight - list.height)
            duration: 100
            easing.type: Easing.InBounce
        }
    }

    WidgetOrderLoyalty {
        id: loyalty

        anchors.bottom: summary.top
        anchors.bottomMargin: visible ? root.s.h(20) : 0
        x: root.s.w(30)
        width: parent.width - 2 * root.s.w(30)
        controller: order
    }

    WidgetOrderSummary {
        id: summary

        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.s.h(30)
        x: root.s.w(30)
        width: parent.width - 2 * root.s.w(30)
        controller: order
    }

    Component.onCompleted: relayout()
}
