import QtQuick
import GuestScreen

// A picture from the network through the shared image cache. Nothing is drawn while it loads
// or when it failed: the surroundings show through, never a broken frame.
Item {
    id: root

    property string url
    property alias fillMode: image.fillMode
    readonly property bool ready: image.status === Image.Ready
    readonly property bool failed: image.status === Image.Error

    signal loadFailed(string url, string error)

    Image {
        id: image

        anchors.fill: parent
        asynchronous: true
        visible: root.ready
        // Decoded no larger than it is shown.
        sourceSize.width: Math.ceil(root.width)
        sourceSize.height: Math.ceil(root.height)
        source: CachedImages.source(root.url)
        onStatusChanged: {
            if (status === Image.Error)
                root.loadFailed(root.url, CachedImages.failureOf(root.url))
        }
    }
}
