import QtQuick
import GuestScreen

// The picture of a promotion without one, or whose picture failed: the design's promotion
// placeholder, else the active style's packaged picture; fitted to the width, at the bottom.
Item {
    id: root

    readonly property string configured: ServiceOrvelDesign.roles.promoPlaceholder

    clip: true

    Image {
        anchors.fill: parent
        source: root.configured !== "" ? ServiceAssets.designImage(root.configured)
                                       : ServiceAssets.designedAsset
        sourceSize.width: Math.round(width)
        fillMode: implicitWidth > 0 && implicitHeight / implicitWidth < root.height / Math.max(1, root.width)
                  ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        verticalAlignment: Image.AlignBottom
        horizontalAlignment: Image.AlignHCenter
        asynchronous: true
    }
}
