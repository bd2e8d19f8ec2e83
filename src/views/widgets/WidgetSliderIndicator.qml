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
            font.weight: ServiceOrvelDesign.isModern ? Font.Bold : textStyle.font.weight
            lineHeight: ServiceOrvelDesign.isModern ? 1.0 : textStyle.lineHeight
            color: textStyle.color
        }
    }

    Rectangle {
        id: dots

        objectName: "pageDots"
        visible: root.mode === "dots"
        // Sized from the count, not from the row, so it is known before the row lays out.
        width: (ServiceOrvelDesign.isModern ? 10 + (root.count - 1) * 6 : root.count * 10)
               + (root.count - 1) * dotRow.spacing + 10
        height: 20
        radius: ServiceOrvelDesign.isBasic ? 12 : 0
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
                    readonly property bool small: ServiceOrvelDesign.isModern && !isCurrent

                    anchors.verticalCenter: parent.verticalCenter
                    width: small ? 6 : 10
                    height: width
                    radius: width / 2
                    color: {
                        if (isCurrent)
                            return root.roles.sliderDotCurrent.color
                        // Only the classic style fills the other dots.
                        if (!ServiceOrvelDesign.isClassic)
                            return "transparent"
                        const other = root.roles.sliderDotOther.color
                        return Qt.rgba(other.r, other.g, other.b, 102 / 255)
                    }
                    border.width: isCurrent || ServiceOrvelDesign.isClassic
                                  ? 0 : (ServiceOrvelDesign.isModern ? 2 : 1.5)
                    border.color: root.roles.sliderDotBorder.color
                }
            }
        }
    }
}
