pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// A modern promotion's labels (its tags), framed and stacked, the first one marked.
Item {
    id: root

    property var tags: []

    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property real textInset: 10

    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: root.width

        Repeater {
            model: root.tags

            Item {
                id: label

                required property string modelData
                required property int index

                width: Math.min(root.width, labelText.implicitWidth + 2 * root.textInset)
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

                    x: root.textInset
                    y: 6
                    width: label.width - 2 * root.textInset
                    textFormat: Text.PlainText
                    text: ServiceOrvelDesign.isDefaultUpperCase ? label.modelData.toUpperCase()
                                                                : label.modelData
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: root.roles.promoChipFirstText.font
                    color: label.index === 0 ? root.roles.promoChipFirstText.color
                                             : root.roles.promoChipOtherText.color
                }
            }
        }
    }
}
