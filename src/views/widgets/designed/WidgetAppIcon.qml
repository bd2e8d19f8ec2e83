import QtQuick
import GuestScreen

// A designed SVG icon tinted with the given colour or the design's icon colour.
Item {
    id: root

    property string asset
    property real size: 32
    property color color: "transparent"
    property bool hasColor: false

    readonly property color iconColor: root.hasColor
        ? root.color
        : ServiceOrvelDesign.roles.icon.color

    signal tapped()

    implicitWidth: size
    implicitHeight: size

    TintedSvg {
        anchors.fill: parent
        source: ServiceAssets.assetUrl(root.asset)
        color: root.iconColor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
