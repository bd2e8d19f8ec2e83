pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import GuestScreen

// The logs viewer: this run's log lines newest first, then the older ones of the log file; a
// search, include/exclude chips, and per line copy and save; the whole log saved on demand.
Rectangle {
    id: root

    property var filterNames: []

    color: "black"

    ScreenLogsController {
        id: logs

        filterNames: root.filterNames
    }

    Component.onCompleted: logs.load()

    Column {
        id: head

        width: parent.width
        padding: 12
        spacing: 8

        Row {
            spacing: 16

            WidgetAppIcon {
                objectName: "logsBack"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/arrow_back.32.svg"
                hasColor: true
                color: "white"
                onTapped: logs.back()
            }

            WidgetAppIcon {
                objectName: "logsExport"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/upload.32.svg"
                hasColor: true
                color: "white"
                onTapped: saveDialog.ask(logs.proposedExportFile(), logs.exportText())
            }

            TextField {
                objectName: "logsSearch"
                width: root.width - 160
                placeholderText: "Поиск"
                placeholderTextColor: "#9E9E9E"
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Medium
                background: Rectangle { color: "transparent"; border.color: "#555555" }
                onTextEdited: logs.setSearch(text)
            }
        }

        Flow {
            width: parent.width - 24
            spacing: 4

            Repeater {
                model: logs.filterNames

                DebugChip {
                    required property int index
                    required property string modelData

                    readonly property int chipState: logs.chipStates[index] ?? ScreenLogsController.ChipNone

                    text: modelData
                    fillColor: chipState === ScreenLogsController.ChipIncluded ? "green"
                             : chipState === ScreenLogsController.ChipExcluded ? "red" : "transparent"
                    onTapped: logs.tapFilter(modelData)
                    onLongPressed: logs.longPressFilter(modelData)
                }
            }
        }
    }

    ListView {
        id: list

        objectName: "logsList"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 12
        cacheBuffer: 600
        reuseItems: true
        model: logs.items
        boundsBehavior: Flickable.StopAtBounds

        delegate: Column {
            id: line

            required property int index
            required property int kind
            required property string dateText
            required property string bodyText
            required property string bodyMarkup
            required property color toneColor
            required property bool oldSession
            required property bool expanded
            required property bool hasError
            required property var details

            x: 12
            width: ListView.view.width - 24
            spacing: 4

            Row {
                spacing: 12
                visible: line.expanded

                Button {
                    text: "Копировать"
                    onClicked: logs.copy(line.index)
                }

                Button {
                    text: "Отправить"
                    onClicked: saveDialog.ask(logs.proposedLineFile(), logs.rawText(line.index))
                }
            }

            Text {
                textFormat: Text.PlainText
                text: line.dateText
                visible: text.length > 0
                color: line.toneColor
                font.pixelSize: 14
            }

            Text {
                width: parent.width
                // Rich text only for the search marks, built from escaped text.
                textFormat: line.bodyMarkup.length > 0 ? Text.RichText : Text.PlainText
                text: line.bodyMarkup.length > 0 ? line.bodyMarkup : line.bodyText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: line.expanded ? 1000 : 6
                elide: Text.ElideRight
                color: line.kind === LogsListModel.Request
                       ? (line.hasError ? "red" : "#42A5F5")
                       : line.oldSession ? Qt.rgba(1, 1, 1, 0.6) : "white"
                font.pixelSize: 16
            }

            // An expanded request: its code, headers and body as the data viewer's tree.
            Repeater {
                id: details

                model: line.expanded && line.kind === LogsListModel.Request ? 1 : 0

                WidgetDebugData {
                    objectName: "requestDetails"
                    width: line.width
                    height: contentHeight
                    interactive: false
                    titleSize: 14
                    textSize: 14
                    rows: DebugDataModel {
                        payload: line.details
                        search: logs.search
                    }
                    onToggled: row => rows.toggle(row)
                }
            }

            TapHandler {
                onTapped: {
                    // A tap on the request's tree opens or closes its lists, not the line.
                    const tree = details.count > 0 ? details.itemAt(0) : null
                    if (!tree || !tree.contains(tree.mapFromItem(line, point.position)))
                        logs.toggle(line.index)
                }
                onLongPressed: logs.copy(line.index)
            }
        }

        ScrollBar.vertical: ScrollBar {}
    }

    DebugSaveDialog {
        id: saveDialog

        // A page is put into its window after it is made: the dialog asks the page for it.
        parentWindow: root.Window.window

        onChosen: (file, text) => logs.saveText(file, text)
    }
}
