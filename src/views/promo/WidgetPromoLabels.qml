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
    // The design's banner label colour, where it has one, takes over the classic chips and the
    // modern labels after the first.
    function textColor(index: int): color {
        const own = index === 0 ? root.roles.promoChipFirstText.color
                                : root.roles.promoChipOtherText.color
        if (root.classic || (root.modern && index > 0))
            return ServiceOrvelDesign.tokens.configColor("bannerLabelTextColor", own)
        return own
    }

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
                    font: root.roles.promoChipFirstText.font
                    color: root.textColor(chip.index)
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

                width: Math.min(root.width, labelText.implicitWidth + 20)
                height: 30

                Rectangle {
                    anchors.fill: parent
                    color: label.index === 0 ? root.roles.promoChipFirst.color
                                             : root.roles.promoChipOther.color
                    border.width: 2
                    border.color: label.index === 0 ? root.roles.promoLabelBorderFirst.color
                                                    : root.roles.promoLabelBorderOther.color
                }

                Text {
                    id: labelText
                    objectName: "labelText"

                    x: 10
                    y: 6
                    width: label.width - 20
                    textFormat: Text.PlainText
                    text: ServiceOrvelDesign.isDefaultUpperCase ? label.modelData.toUpperCase()
                                                                : label.modelData
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: root.roles.promoChipFirstText.font
                    color: root.textColor(label.index)
                }
            }
        }
    }
}
