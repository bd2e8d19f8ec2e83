pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// The order column: title, positions, loyalty tiles and the summary.
Item {
    id: root

    property bool staffButtonsVisible: false
    readonly property displayScale s: ServiceDisplayScale.scale

    // Every new order measures the price column anew and brings its newest positions into
    // view, and keeps them there while its rows settle.
    function showOrder() {
        priceWidth.restart(order.expectedPriceCount)
        list.followsEnd = true
        scrollAfterLayout.restart()
    }

    OrderController {
        id: order

        onOrderChanged: root.showOrder()
    }

    WidgetOrderItemPriceWidthController {
        id: priceWidth
    }

    // Once the parent has laid the column out, so the list knows its height.
    Timer {
        id: scrollAfterLayout

        interval: 0
        onTriggered: list.scrollToEnd()
    }

    Rectangle {
        id: titleBar

        width: parent.width
        height: root.s.h(80)
        color: ServiceOrvelDesign.roles.accent.color

        Text {
            textFormat: Text.PlainText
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
                objectName: "debugIcon"
                size: root.s.w(32)
                asset: "assets/icons/bug.32.svg"
                hasColor: true
                color: ServiceOrvelDesign.roles.orderStaffIcon.color
                onTapped: StaffGate.openDebugScreen()
            }

            WidgetAppIcon {
                objectName: "settingsIcon"
                size: root.s.w(32)
                asset: "assets/icons/settings.32.svg"
                hasColor: true
                color: ServiceOrvelDesign.roles.orderStaffIcon.color
                onTapped: StaffGate.openSettings()
            }
        }
    }

    ListView {
        id: list

        // Until staff move the list by hand, the newest rows stay in view.
        property bool followsEnd: true

        // Where the list shows its last row: the end, moved down to the top of a row so the
        // first row in view is never cut under the title.
        function endY() {
            const end = originY + Math.max(0, contentHeight - height)
            for (let i = 0; i < count; ++i) {
                const row = itemAtIndex(i)
                if (row && row.y >= end - 0.5)
                    return row.y
            }
            return end
        }

        // Moves from where the list stands to its end, with the model's changes laid out first
        // so the end is known. Already there, nothing moves, so nothing is drawn again.
        function scrollToEnd() {
            forceLayout()
            const target = endY()
            if (Math.abs(target - contentY) < 0.5 && !scroll.running)
                return
            scroll.from = contentY
            scroll.to = target
            scroll.restart()
        }

        objectName: "orderList"
        anchors.top: titleBar.bottom
        anchors.topMargin: root.s.h(24)
        anchors.bottom: loyalty.top
        anchors.bottomMargin: root.s.h(20)
        x: root.s.w(30)
        width: parent.width - 2 * root.s.w(30)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Rows out of view are made as well: every price cell takes part in the common width.
        cacheBuffer: 1000000
        model: order.rows
        delegate: WidgetOrderItemRow {
            width: list.width
            priceWidthController: priceWidth
        }

        // Rows grow as they are made and measured: the end moves with them.
        onContentHeightChanged: if (followsEnd) scrollAfterLayout.restart()
        onHeightChanged: if (followsEnd) scrollAfterLayout.restart()
        onMovementStarted: followsEnd = false

        NumberAnimation {
            id: scroll

            target: list
            property: "contentY"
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

    Component.onCompleted: showOrder()
}
