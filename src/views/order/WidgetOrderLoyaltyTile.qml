import QtQuick
import GuestScreen

// A loyalty tile: its title at the top left, its number at the bottom right. The number keeps
// its design size where the tile has room for it beside the title; on a narrow tile it moves
// under the title and shrinks to the room left there. The title takes a second line, and then a
// smaller size, before it would be cut.
Rectangle {
    id: root

    property string title
    property color background
    property color textColor
    property real value
    property string prefix
    property bool animated: false
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designTextStyle titleStyle: ServiceOrvelDesign.roles.loyaltyTileTitle
    readonly property real padding: s.w(15)
    readonly property real innerWidth: width - 2 * padding
    readonly property real gap: s.w(10)
    // The number as it ends, so its size does not change while it counts.
    readonly property real numberWidth: numberMetrics.advanceWidth
    readonly property bool besideTitle: numberWidth + gap + titleMetrics.advanceWidth <= innerWidth
    readonly property real numberRoom: besideTitle
        ? height
        : height - titleText.y - titleText.contentHeight - s.h(4)
    readonly property real numberScale: Math.min(1, innerWidth / Math.max(1, numberWidth),
                                                 numberRoom / Math.max(1, counter.implicitHeight))

    color: background
    radius: s.w(10)

    TextMetrics {
        id: numberMetrics

        font: ServiceOrvelDesign.roles.loyaltyTileNumber.font
        text: root.prefix + CounterFormat.text(root.value, 0, " ")
    }

    FontMetrics {
        id: titleFont

        font: root.titleStyle.font
    }

    TextMetrics {
        id: titleMetrics

        font: root.titleStyle.font
        text: root.title
    }

    Text {
        id: titleText

        objectName: "loyaltyTileTitle"
        textFormat: Text.PlainText
        x: root.padding
        y: root.s.h(10)
        width: root.besideTitle ? root.innerWidth - root.numberWidth - root.gap : root.innerWidth
        height: Math.ceil(2 * titleFont.lineSpacing)
        text: root.title
        font: root.titleStyle.font
        color: root.textColor
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.round(root.titleStyle.fontSize * 0.7)
        elide: Text.ElideRight
    }

    WidgetAnimatedCounter {
        id: counter

        objectName: "loyaltyTileNumber"
        anchors.right: parent.right
        anchors.rightMargin: root.padding
        anchors.bottom: parent.bottom
        transformOrigin: Item.BottomRight
        scale: root.numberScale
        textStyle: ServiceOrvelDesign.roles.loyaltyTileNumber
        textColor: root.textColor
        value: root.value
        prefix: root.prefix
        separator: " "
        duration: root.animated ? 2000 : 0
    }
}
