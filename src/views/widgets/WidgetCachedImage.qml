import QtQuick
import GuestScreen

// A picture from the network through the shared image cache. Nothing is drawn while it loads
// or when it failed: the surroundings show through, never a broken frame.
Item {
    id: root

    property string url
    // A dish photo: served through the dish-image service, which takes its colour on the way.
    property bool dish: false
    property alias fillMode: image.fillMode
    property alias verticalAlignment: image.verticalAlignment
    readonly property bool ready: image.status === Image.Ready
    readonly property bool failed: image.status === Image.Error
    // As wide as the item and as high as the picture's shape makes it, centred: above and
    // below the item when the picture is taller (the parent clips), a band when it is wider.
    property bool fitWidth: false

    signal loadFailed(string url, string error)

    Image {
        id: image

        readonly property bool fitsWidth: root.fitWidth && implicitWidth > 0 && implicitHeight > 0

        width: root.width
        height: fitsWidth ? root.width * implicitHeight / implicitWidth : root.height
        y: fitsWidth ? Math.round((root.height - height) / 2) : 0
        asynchronous: true
        visible: root.ready
        // Decoded no larger than it is shown; from the item's size, not the picture's, so that
        // fitting the width never asks for the picture again.
        sourceSize.width: Math.ceil(root.width)
        sourceSize.height: Math.ceil(root.height)
        source: root.dish ? CachedImages.dishSource(root.url) : CachedImages.source(root.url)
        onStatusChanged: {
            if (status === Image.Error)
                root.loadFailed(root.url, CachedImages.failureOf(root.url))
        }
    }
}
