import QtQuick

// The guest's home page; it decides between idle, order and payment once those views exist.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
    }
}
