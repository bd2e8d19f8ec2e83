import QtQuick
import GuestScreen

// Rounds the corners of what lies below it by covering them with the surface's colour.
Item {
    id: root

    property real radius: 0
    property color color: "transparent"

    visible: radius > 0

    CornerCutout { x: 0; y: 0; width: root.radius; height: root.radius; color: root.color; corner: Qt.TopLeftCorner }
    CornerCutout { x: root.width - width; y: 0; width: root.radius; height: root.radius; color: root.color; corner: Qt.TopRightCorner }
    CornerCutout { x: root.width - width; y: root.height - height; width: root.radius; height: root.radius; color: root.color; corner: Qt.BottomRightCorner }
    CornerCutout { x: 0; y: root.height - height; width: root.radius; height: root.radius; color: root.color; corner: Qt.BottomLeftCorner }
}
