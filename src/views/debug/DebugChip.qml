import QtQuick

// A pill-shaped choice of the debug screens: filled when chosen.
Rectangle {
    id: root

    property string text
    property color fillColor: "transparent"

    signal tapped()
    signal longPressed()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 12
    radius: height / 2
    color: root.fillColor
    border.color: "white"
    border.width: 2

    Text {
        id: label

        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: root.text
        color: "white"
        font.pixelSize: 18
    }

    TapHandler {
        onTapped: root.tapped()
        onLongPressed: root.longPressed()
    }
}
