import QtQuick
import GuestScreen

// The modern card's marks: short strokes at the top corners, lines down both sides, and
// short strokes at the bottom corners.
Item {
    id: root

    readonly property color tone: ServiceOrvelDesign.roles.promoFrame.color

    Rectangle { x: 0; y: 0; width: 45; height: 2; color: root.tone }
    Rectangle { x: root.width - 45; y: 0; width: 45; height: 2; color: root.tone }
    Rectangle { x: 0; y: 0; width: 2; height: root.height; color: root.tone }
    Rectangle { x: root.width - 2; y: 0; width: 2; height: root.height; color: root.tone }
    Rectangle { x: 0; y: root.height - 1.5; width: 20; height: 1.5; color: root.tone }
    Rectangle { x: root.width - 20; y: root.height - 2; width: 20; height: 2; color: root.tone }
}
