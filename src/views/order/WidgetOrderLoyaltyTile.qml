import QtQuick
import GuestScreen

// A loyalty tile: its title at the top left, its number at the bottom right.
Rectangle {
    id: root

    property string title
    property color background
    property color textColor
    property real value
    property string prefix
    property bool animated: false
    readonly property displayScale s: ServiceDisplayScale.scale

    color: background
    radius: s.w(10)

    Text {
        textFormat: Text.PlainText
        x: root.s.w(15)
        y: root.s.h(10)
        // A tall number reaches up to the title's line on narrow tiles: the title then stops
        // short of it.
        width: parent.width - 2 * root.s.w(15)
               - (counter.y < y + implicitHeight ? counter.width + root.s.w(10) : 0)
        text: root.title
        font: ServiceOrvelDesign.roles.loyaltyTileTitle.font
        color: root.textColor
        elide: Text.ElideRight
    }

    WidgetAnimatedCounter {
        id: counter

        anchors.right: parent.right
        anchors.rightMargin: root.s.w(15)
        anchors.bottom: parent.bottom
        textStyle: ServiceOrvelDesign.roles.loyaltyTileNumber
        textColor: root.textColor
        value: root.value
        prefix: root.prefix
        separator: " "
        duration: root.animated ? 2000 : 0
    }
}
