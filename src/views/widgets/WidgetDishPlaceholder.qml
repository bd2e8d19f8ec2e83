import QtQuick
import GuestScreen

// The picture of a dish that has none: the design's own placeholder covering the space given,
// else the packaged drawing at the given width.
Item {
    id: root

    readonly property string configured: ServiceOrvelDesign.roles.dishPlaceholder

    implicitHeight: configured === "" ? stub.height : 0

    Image {
        anchors.fill: parent
        visible: root.configured !== ""
        source: visible ? ServiceAssets.designImage(root.configured) : ""
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }

    Image {
        id: stub

        visible: root.configured === ""
        width: root.width
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
        source: visible ? ServiceAssets.assetUrl("assets/images/dish_stub.svg") : ""
        sourceSize.width: width
        fillMode: Image.PreserveAspectFit
    }
}
