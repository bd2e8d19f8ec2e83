import QtQuick

// A page in the background colour. A desktop window has no system bars to colour; the bar
// icon brightness is still worked out for screens that draw their own bar.
Rectangle {
    id: root

    default property alias body: content.data
    property color statusColor: "transparent"
    property bool hasStatusColor: false
    property bool isOverlay: false

    readonly property bool barIconsDark: root.isLightColor(hasStatusColor ? statusColor : color)

    // Relative luminance with the threshold that picks the higher contrast.
    function isLightColor(c) {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const l = 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        return (l + 0.05) * (l + 0.05) > 0.0525
    }

    Item {
        id: content

        anchors.fill: parent
    }
}
