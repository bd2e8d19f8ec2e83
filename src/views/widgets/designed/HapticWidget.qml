import QtQuick

// Tap feedback: the content shrinks by 5 % over 100 ms and springs back. A desktop has no
// haptic or click-sound feedback to play, so only the animation remains.
Item {
    id: root

    default property alias content: holder.data

    signal tapped()
    signal tapDown()
    signal tapUp()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
        transformOrigin: Item.Center
        scale: 1 - press.v

        QtObject {
            id: press

            property real v: 0
        }
    }

    SequentialAnimation {
        id: bounce

        NumberAnimation { target: press; property: "v"; to: 0.05; duration: 100 }
        NumberAnimation { target: press; property: "v"; to: 0; duration: 100 }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onPressed: root.tapDown()
        onReleased: root.tapUp()
        onClicked: {
            bounce.restart()
            root.tapped()
        }
    }
}
