import QtQuick
import GuestScreen

// The frame of every modal window: a rounded panel over a dimmed barrier, scrolling when its
// content is taller than the screen. Beside-taps and the close icon ask to cancel, Escape asks
// to go back; the owner decides, by `isCancelable`, whether that closes it.
FocusScope {
    id: root

    default property alias content: body.data
    property bool isCancelable: true
    property real topReserve: 84

    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property color barrierColor: roles.dialogBarrier
    readonly property color panelColor: roles.dialogPanel.color

    signal cancelRequested()
    signal backRequested()
    // Every dialog is closed at once ("close every dialog"), whatever `isCancelable` says.
    signal dismissRequested()

    anchors.fill: parent
    focus: true
    opacity: 0
    Component.onCompleted: {
        opacity = 1
        forceActiveFocus()
    }

    Behavior on opacity { NumberAnimation { duration: 200 } }

    Connections {
        target: NavigatorKey

        function onDialogsCloseRequested() {
            root.dismissRequested()
        }
    }

    Keys.onEscapePressed: root.backRequested()
    Keys.onBackPressed: root.backRequested()

    Rectangle {
        anchors.fill: parent
        color: root.barrierColor

        MouseArea {
            anchors.fill: parent
            onClicked: root.cancelRequested()
        }
    }

    Rectangle {
        id: panel

        anchors.centerIn: parent
        width: body.childrenRect.width
        height: Math.min(body.childrenRect.height,
                         root.height - ServiceDisplayScale.scale.h(root.topReserve))
        radius: 20
        color: root.panelColor
        clip: true

        // Taps on the panel never reach the barrier.
        MouseArea {
            anchors.fill: parent
        }

        Flickable {
            anchors.fill: parent
            contentWidth: body.childrenRect.width
            contentHeight: body.childrenRect.height
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Item {
                id: body

                width: childrenRect.width
                height: childrenRect.height
            }
        }

        WidgetAppIcon {
            objectName: "closeIcon"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 20
            visible: root.isCancelable
            asset: "assets/icons/close.32.svg"
            size: 32
            onTapped: root.cancelRequested()
        }
    }

    DebugOverlay {
        anchors.fill: parent
        payloadProvider: () => ServiceOrvelDebug.titledPayload("WidgetGeneralDialog")
    }
}
