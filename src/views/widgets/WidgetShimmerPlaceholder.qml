import QtQuick
import GuestScreen

// Stands where a picture is still loading: a block that shimmers from left to right.
Item {
    id: root

    readonly property color base: withAlpha(77)
    readonly property color highlight: withAlpha(153)

    function withAlpha(alpha) {
        const tone = ServiceOrvelDesign.roles.shimmer.color
        return Qt.rgba(tone.r, tone.g, tone.b, alpha / 255)
    }

    clip: true

    Rectangle {
        anchors.fill: parent
        color: root.base
    }

    Rectangle {
        id: sweep

        width: root.width / 2
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.base }
            GradientStop { position: 0.5; color: root.highlight }
            GradientStop { position: 1.0; color: root.base }
        }

        NumberAnimation on x {
            from: -sweep.width
            to: root.width
            duration: 1500
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
