pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// A promotion's labels (its tags), the first one marked: chips in a row in the basic and
// classic styles, framed labels stacked in the modern style.
Item {
    id: root

    property var tags: []

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property bool modern: ServiceOrvelDesign.isModern
    readonly property bool classic: ServiceOrvelDesign.isClassic
    readonly property color otherTextColor:
        ServiceOrvelDesign.tokens.configColor("bannerLabelTextColor", roles.promoChip.color)

    implicitHeight: modern ? column.implicitHeight : row.implicitHeight

    Row {
        id: row

        // The classic chips stand at the right.
        anchors.right: root.classic ? parent.right : undefined
        visible: !root.modern
        spacing: root.s.w(5)

        Repeater {
            model: root.modern ? [] : root.tags

            Rectangle {
                id: chip

                required property string modelData
                required property int index

                width: chipText.implicitWidth + 2 * (root.classic ? 5 : root.s.w(5))
                height: root.classic ? 20 : root.s.h(20)
                radius: root.classic ? 0 : 4
                color: index === 0 ? root.roles.promoChipFirst.color : root.roles.promoChipOther.color

                Text {
                    id: chipText

                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData
                    font: root.roles.promoChip.font
                    color: root.classic ? root.otherTextColor : root.roles.promoChip.color
                }
            }
        }
    }

    Column {
        id: column

        visible: root.modern
        width: root.width

        Repeater {
            model: root.modern ? root.tags : []

            Item {
                id: label

                required property string modelData
                required property int index
                readonly property color tone: index === 0 ? root.roles.promoChipFirst.color
                                                          : root.roles.promoChipOther.color

                width: Math.min(root.width, labelText.implicitWidth + 20)
                height: 30

                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 2
                    border.color: label.tone
                }

                Text {
                    id: labelText

                    x: 10
                    y: 6
                    width: label.width - 20
                    textFormat: Text.PlainText
                    text: ServiceOrvelDesign.isDefaultUpperCase ? label.modelData.toUpperCase()
                                                                : label.modelData
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: root.roles.promoChip.font
                    color: label.index === 0 ? root.roles.promoChipFirst.color : root.otherTextColor
                }
            }
        }
    }
}
