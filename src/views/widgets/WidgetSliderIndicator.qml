pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// The page indicator of the carousels: nothing for one page, dots for up to five, a page
// counter ("3 / 8") beyond.
Item {
    id: root

    property int count: 0
    property int current: 0

    readonly property string mode: count <= 1 ? "none" : (count <= 5 ? "dots" : "counter")
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property real dotSize: 10
    readonly property real dotsPadding: 5

    implicitWidth: mode === "counter" ? counter.width : (mode === "dots" ? dots.width : 0)
    implicitHeight: mode === "counter" ? counter.height : (mode === "dots" ? dots.height : 0)

    Rectangle {
        id: counter

        objectName: "pageCounter"
        visible: root.mode === "counter"
        width: 50
        height: 20
        radius: 12
        color: root.roles.sliderBackground.color

        Text {
            id: counterText

            readonly property designTextStyle textStyle: root.roles.sliderCounter
            textFormat: Text.PlainText

            anchors.centerIn: parent
            text: (root.current + 1) + " / " + root.count
            font.family: textStyle.font.family
            font.pixelSize: textStyle.font.pixelSize
            font.weight: textStyle.font.weight
            lineHeight: textStyle.lineHeight
            color: textStyle.color
        }
    }

    Rectangle {
        id: dots

        objectName: "pageDots"
        visible: root.mode === "dots"
        // Sized from the count, not from the row, so it is known before the row lays out.
        width: root.dotSize + (root.count - 1) * (root.roles.sliderOtherDotSize + dotRow.spacing)
               + 2 * root.dotsPadding
        height: root.dotSize + 2 * root.dotsPadding
        radius: root.roles.sliderDotsRadius
        color: root.roles.sliderBackground.color

        Row {
            id: dotRow

            anchors.centerIn: parent
            spacing: 5

            Repeater {
                model: root.mode === "dots" ? root.count : 0

                Rectangle {
                    required property int index
                    readonly property bool isCurrent: index === root.current

                    anchors.verticalCenter: parent.verticalCenter
                    width: isCurrent ? root.dotSize : root.roles.sliderOtherDotSize
                    height: width
                    radius: width / 2
                    color: isCurrent ? root.roles.sliderDotCurrent.color
                                     : root.roles.sliderDotOther.color
                    border.width: isCurrent ? 0 : root.roles.sliderDotBorderWidth
                    border.color: root.roles.sliderDotBorder.color
                }
            }
        }
    }
}
