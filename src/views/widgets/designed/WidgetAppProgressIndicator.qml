pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// The design's progress image when it names one, otherwise four dots in the accent colour
// turning once per second.
Item {
    id: root

    readonly property string configured: ServiceOrvelDesign.roles.preloaderFile
    readonly property string assetKey: configured.length > 0
        ? "assets/images/" + configured.substring(configured.lastIndexOf("/") + 1) : ""
    readonly property string ending: assetKey.toLowerCase().substring(assetKey.lastIndexOf(".") + 1)
    readonly property bool isImage: ending === "png" || ending === "jpg" || ending === "svg"
    readonly property bool usesDefault: assetKey.length === 0 || !isImage
    readonly property real dot: ServiceDisplayScale.scale.w(12)

    implicitWidth: usesDefault ? 3 * dot : image.implicitWidth
    implicitHeight: usesDefault ? 3 * dot : image.implicitHeight

    Image {
        id: image

        anchors.centerIn: parent
        visible: !root.usesDefault && ServiceAssets.isAssetExists(root.assetKey)
        source: visible ? ServiceAssets.assetUrl(root.assetKey) : ""
    }

    Grid {
        id: dots

        anchors.centerIn: parent
        visible: root.usesDefault
        columns: 2
        columnSpacing: ServiceDisplayScale.scale.w(6)
        rowSpacing: ServiceDisplayScale.scale.w(12)

        Repeater {
            model: 4

            Rectangle {
                width: root.dot
                height: root.dot
                radius: ServiceOrvelDesign.roles.progressDotsRound ? root.dot / 2 : 0
                color: ServiceOrvelDesign.roles.controlAccent.color
            }
        }

        RotationAnimation on rotation {
            running: dots.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
