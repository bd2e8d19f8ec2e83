import QtQuick
import GuestScreen

// The classic card's frame: a top line and side lines inside the edges, and at the bottom
// only two short pieces from the corners, leaving the middle open.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property color tone: ServiceOrvelDesign.roles.promoFrame.color
    readonly property real thickness: s.f(1.5)
    readonly property real inset: s.w(20)
    readonly property real piece: s.w(100)

    Rectangle {
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        height: root.thickness
        color: root.tone
    }

    Rectangle {
        x: root.inset
        y: root.inset
        width: root.thickness
        height: root.height - 2 * root.inset
        color: root.tone
    }

    Rectangle {
        x: root.width - root.inset - root.thickness
        y: root.inset
        width: root.thickness
        height: root.height - 2 * root.inset
        color: root.tone
    }

    Rectangle {
        x: root.inset
        y: root.height - root.inset - root.thickness
        width: root.piece
        height: root.thickness
        color: root.tone
    }

    Rectangle {
        x: root.width - 20 - root.piece
        y: root.height - 20 - root.thickness
        width: root.piece
        height: root.thickness
        color: root.tone
    }
}
