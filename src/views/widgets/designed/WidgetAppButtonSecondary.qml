import QtQuick
import GuestScreen

// The outlined button; its colours are given by the caller.
HapticWidget {
    id: root

    property string text
    property color borderColor
    property color textColor
    property var action: null
    property bool running: false

    function press() {
        if (!root.enabled || root.running || !root.action)
            return
        const pending = root.action.call(root)
        if (pending && typeof pending.then === "function") {
            root.running = true
            pending.then(() => root.running = false, () => root.running = false)
        }
    }

    implicitHeight: ServiceDisplayScale.scale.h(50)
    implicitWidth: label.implicitWidth + 16
    onTapped: press()

    Rectangle {
        width: root.width
        height: root.height
        radius: ServiceOrvelDesign.roles.buttonRadius
        color: "transparent"
        border.color: root.borderColor
        border.width: 1

        Text {
            id: label

            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: parent.width - 16
            height: parent.height - 2
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            text: ServiceOrvelDesign.isDefaultUpperCase ? root.text.toUpperCase() : root.text
            color: root.textColor
            font: ServiceOrvelDesign.roles.buttonLabel.font
        }
    }
}
