import QtQuick

// One band of the debug screen: a white title over a faint white background between dividers.
Column {
    id: root

    property string title
    default property alias content: body.data

    width: parent ? parent.width : 0
    spacing: 0

    Rectangle { width: root.width; height: 1; color: Qt.rgba(1, 1, 1, 0.2) }

    Rectangle {
        width: root.width
        height: body.implicitHeight + 32
        color: Qt.rgba(1, 1, 1, 0.04)

        Column {
            id: body

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Text {
                textFormat: Text.PlainText
                text: root.title
                color: "white"
                font.pointSize: 18
            }
        }
    }

    Rectangle { width: root.width; height: 1; color: Qt.rgba(1, 1, 1, 0.2) }
}
