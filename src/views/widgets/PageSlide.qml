import QtQuick

// Slides a list's pages to a new place, in whole pixels. At a whole-pixel offset the software
// renderer copies a picture into the frame row by row; at a fractional one it blends it, and
// Qt's raster engine hands every 64 rows of that blend to a thread of its pool and waits for
// them: on the idle carousel that hand-over cost a third of the screen's CPU.
NumberAnimation {
    id: root

    required property Flickable view
    property real position

    function slideTo(x) {
        from = view.contentX
        to = x
        restart()
    }

    target: root
    property: "position"
    easing.type: Easing.InOutQuad
    // The last step lands exactly where it was sent, should that be between two pixels.
    onPositionChanged: view.contentX = position === to ? to : Math.round(position)
}
