import QtQuick
import GuestScreen

// The classic card's tone over its picture: a flat veil and a shade rising from the bottom.
Item {
    id: root

    readonly property color base: ServiceOrvelDesign.roles.promoToneBase.color
    readonly property color shade: ServiceOrvelDesign.roles.promoToneGradient.color

    Rectangle {
        anchors.fill: parent
        color: root.base
        opacity: 0.3
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, 0) }
            GradientStop { position: 1.0; color: Qt.rgba(root.shade.r, root.shade.g, root.shade.b, 0.6) }
        }
    }
}
