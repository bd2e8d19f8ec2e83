import QtQuick
import GuestScreen

// The debug icon in the bottom-right corner of a view while debug mode is on: a tap shows what
// the view knows, a long press opens the debug screen behind the staff PIN, and dragging it puts
// it away until the view is made anew. It covers nothing but itself.
Item {
    id: root

    // A function returning the view's debug payload, or nothing.
    property var payloadProvider: null
    property bool isHidden: false
    readonly property bool isEnabled: ServiceOrvelDebug.debugEnabled

    Component.onCompleted: ServiceOrvelDebug.overlayBuilt()

    Rectangle {
        id: badge

        objectName: "debugIcon"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: 4
        width: 32 + 2 * 4
        height: width
        radius: width / 2
        visible: root.isEnabled && !root.isHidden
        opacity: 0.6
        color: ServiceOrvelDesign.roles.debugBadge

        WidgetAppIcon {
            anchors.centerIn: parent
            size: 32
            asset: "assets/icons/bug.32.svg"
            hasColor: true
            color: ServiceOrvelDesign.roles.debugIcon.color
            enabled: false
        }

        TapHandler {
            // Set by a long press, so its release is no tap as well.
            property bool held: false

            objectName: "debugIconTap"
            onPressedChanged: if (pressed) held = false
            onTapped: {
                if (held)
                    return
                const payload = root.payloadProvider ? root.payloadProvider() : undefined
                if (payload !== undefined && payload !== null)
                    ServiceOrvelDebug.openDebugData(payload)
            }
            onLongPressed: {
                held = true
                StaffGate.openDebugScreen()
            }
        }

        DragHandler {
            target: null
            onActiveChanged: if (active) root.isHidden = true
        }
    }
}
