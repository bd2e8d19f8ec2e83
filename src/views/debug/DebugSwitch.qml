import QtQuick
import QtQuick.Controls

// The switch of the debug screens: a pill that turns red when on, with white text beside it.
Switch {
    id: root

    spacing: 12
    font.pixelSize: 20

    indicator: Rectangle {
        x: root.leftPadding
        y: (root.height - height) / 2
        implicitWidth: 48
        implicitHeight: 26
        radius: height / 2
        color: root.checked ? "#F44336" : "#616161"

        Rectangle {
            x: root.checked ? parent.width - width - 3 : 3
            y: 3
            width: parent.height - 6
            height: width
            radius: width / 2
            color: "white"
        }
    }

    contentItem: Text {
        leftPadding: root.indicator.width + root.spacing
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: "white"
    }
}
