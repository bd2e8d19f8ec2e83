import QtQuick
import GuestScreen

// The guest's one page: between orders the idle carousel alone; otherwise the order screen in
// two columns (client panel and promotion bar on the left, the order on the right), the
// payment dialog over it while the terminal takes the payment.
Item {
    id: root

    readonly property bool wide: ServiceDisplayScale.isWideScreen
    readonly property displayScale s: ServiceDisplayScale.scale

    HomeScreenController {
        id: home
    }

    Rectangle {
        anchors.fill: parent
        color: ServiceOrvelDesign.roles.homePage.color
    }

    Item {
        id: orderScreen

        anchors.fill: parent
        visible: !home.showIdle

        Row {
            anchors.fill: parent

            Rectangle {
                id: leftColumn

                width: parent.width * (root.wide ? 540 : 384) / ((root.wide ? 540 : 384) + (root.wide ? 484 : 384))
                height: parent.height
                color: ServiceOrvelDesign.roles.homeSidePanel.color

                // Between the top and bottom gaps: the client panel, and below it, while there
                // are promotions or recommendations (`home.showPromoBar`), the promotion bar
                // from the panel's bottom to the bottom gap.
                Column {
                    id: clientArea

                    y: root.s.h(20)
                    width: parent.width

                    WidgetClient {
                        width: parent.width
                        visible: home.hasClient
                    }

                    WidgetAnonym {
                        width: parent.width
                        visible: !home.hasClient
                    }
                }

                // On whole pixels: the rounded corners of its cards need them.
                WidgetPromoBar {
                    y: Math.ceil(clientArea.y + clientArea.height)
                    height: Math.max(0, Math.floor(parent.height - root.s.h(20)) - y)
                    width: parent.width
                    visible: home.showPromoBar
                }
            }

            WidgetOrder {
                width: parent.width - leftColumn.width
                height: parent.height
                staffButtonsVisible: home.staffButtonsVisible
            }
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: home.onDoubleTap()
        }

        DialogPayment {
            anchors.fill: parent
            visible: home.showPayment
        }

        DebugOverlay {
            anchors.fill: parent
            payloadProvider: () => home.debugPayload()
        }
    }

    // Made anew each time the screen turns idle, so it starts again at the first picture.
    Loader {
        anchors.fill: parent
        active: home.showIdle
        sourceComponent: WidgetIdle {}
    }

    // The window is known once the page is in the scene, a moment after completion.
    Timer {
        id: afterCompletion

        interval: 0
        onTriggered: {
            home.watchWindow(root.Window.window)
            home.checkConfigAfterFirstFrame(root.Window.window)
        }
    }

    Component.onCompleted: afterCompletion.start()
}
