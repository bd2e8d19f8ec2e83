import QtQuick
import GuestScreen

// A notification bar at the top of the screen; a tap closes it.
Rectangle {
    id: root

    height: label.implicitHeight + 32
    y: shown ? 0 : -height
    visible: y > -height
    radius: 0

    property bool shown: false

    Behavior on y { NumberAnimation { duration: 200 } }

    Text {
        id: label

        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.margins: 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: "white"
        font.pointSize: 16
        lineHeight: 1.5
    }

    Timer {
        id: hideTimer

        interval: ToolsFlushbar.durationMs
        onTriggered: root.shown = false
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.shown = false
    }

    Connections {
        target: ToolsFlushbar

        function onShowRequested(text, color) {
            label.text = text
            root.color = color
            root.shown = true
            hideTimer.restart()
        }
    }
}
