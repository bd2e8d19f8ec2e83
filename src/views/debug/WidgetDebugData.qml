pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import GuestScreen

// The debug payload as a tree: item headers, "name: value" lines and lists that open on a tap,
// with the search marked.
ListView {
    id: root

    property DebugDataModel rows
    property real titleSize: 20
    property real textSize: 16

    signal toggled(int row)

    clip: true
    model: root.rows
    spacing: 4
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds

    delegate: Item {
        id: row

        required property int index
        required property int kind
        required property int depth
        required property string text
        required property string markup
        required property int match
        required property bool band
        required property bool open

        readonly property bool isHeader: kind !== DebugDataModel.Simple
        readonly property color headerColor: {
            if (kind === DebugDataModel.ItemHeader)
                return match === DebugDataModel.MatchBelow ? Qt.rgba(1, 0, 0, 0.8) : "white"
            return match === DebugDataModel.MatchNone ? "white" : Qt.rgba(1, 1, 0, 0.8)
        }

        width: ListView.view.width
        height: label.implicitHeight + 8

        // The open lists this row sits in, as a faint border on the left.
        Repeater {
            model: row.depth

            Rectangle {
                required property int index

                x: index * 16 + 6
                width: 2
                height: row.height + 4
                color: Qt.rgba(1, 1, 1, 0.2)
            }
        }

        Rectangle {
            anchors.fill: label
            color: Qt.rgba(1, 0, 0, 0.3)
            visible: row.band
        }

        Text {
            id: label

            x: row.depth * 16 + (row.depth > 0 ? 12 : 0)
            y: 4
            width: row.width - x
            // Rich text only for the search marks, built from escaped text.
            textFormat: Text.RichText
            text: (row.kind === DebugDataModel.ListHeader ? (row.open ? "▾ " : "▸ ") : "") + row.markup
            wrapMode: Text.WrapAnywhere
            color: row.isHeader ? row.headerColor : Qt.rgba(1, 1, 1, 0.54)
            font.pixelSize: row.kind === DebugDataModel.ItemHeader ? root.titleSize : root.textSize
        }

        TapHandler {
            enabled: row.kind === DebugDataModel.ListHeader
            onTapped: root.toggled(row.index)
        }
    }

    ScrollBar.vertical: ScrollBar {}
}
