import QtQuick

// A plain spinning ring, standing in until the designed progress indicator exists.
Item {
    id: root

    property real size: 50
    property color color: "black"

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, root.size / 10)
        border.color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.25)
    }

    Item {
        anchors.fill: parent

        Rectangle {
            x: (parent.width - width) / 2
            width: Math.max(4, root.size / 5)
            height: width
            radius: width / 2
            color: root.color
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
