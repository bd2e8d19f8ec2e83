pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// A promotion's labels (its tags) as chips in a row, the first one marked.
Item {
    id: root

    property var tags: []
    // The row stands at the right instead of the left.
    property bool alignRight: false
    required property real padding
    required property real chipHeight
    required property real chipRadius

    readonly property designRoles roles: ServiceOrvelDesign.roles

    implicitHeight: row.implicitHeight

    Row {
        id: row

        anchors.right: root.alignRight ? parent.right : undefined
        spacing: ServiceDisplayScale.scale.w(5)

        Repeater {
            model: root.tags

            Rectangle {
                id: chip

                required property string modelData
                required property int index

                width: chipText.implicitWidth + 2 * root.padding
                height: root.chipHeight
                radius: root.chipRadius
                color: index === 0 ? root.roles.promoChipFirst.color : root.roles.promoChipOther.color

                Text {
                    id: chipText

                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: chip.modelData
                    font: root.roles.promoChipFirstText.font
                    color: chip.index === 0 ? root.roles.promoChipFirstText.color
                                            : root.roles.promoChipOtherText.color
                }
            }
        }
    }
}
