pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// What a view knew when its debug icon was tapped: a searchable tree, shared as "debug.txt".
Rectangle {
    id: root

    property var payload

    color: "black"

    ScreenDebugDataController {
        id: viewer

        payload: root.payload
    }

    Column {
        id: head

        width: parent.width
        padding: 12
        spacing: 8

        Item {
            width: parent.width - 24
            height: 40

            WidgetAppIcon {
                objectName: "dataBack"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/arrow_back.32.svg"
                hasColor: true
                color: "white"
                onTapped: viewer.back()
            }

            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: viewer.title
                color: "white"
                font.pointSize: 20
            }
        }

        // The search takes what the buttons leave of the row.
        RowLayout {
            width: parent.width - 24
            spacing: 12

            TextField {
                id: search

                objectName: "dataSearch"
                Layout.fillWidth: true
                color: "white"
                font.pixelSize: 24
                background: Rectangle { color: "transparent"; border.color: "#555555" }
                onTextEdited: viewer.setSearch(text)

                // The field's own placeholder takes the field's size; the hint is smaller.
                Text {
                    objectName: "dataSearchHint"
                    x: search.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text === "" && search.preeditText === ""
                    text: "Поиск"
                    color: "#9E9E9E"
                    font.pixelSize: 18
                }
            }

            Rectangle {
                objectName: "dataShare"
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                color: "transparent"
                border.color: "white"
                border.width: 2

                WidgetAppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/upload.32.svg"
                    hasColor: true
                    color: "white"
                    onTapped: {
                        const file = viewer.share()
                        if (file.toString().length > 0)
                            saveDialog.ask(file, "")
                    }
                }
            }

            Button {
                objectName: "dataCopy"
                Layout.preferredHeight: 56
                text: "Копировать"
                onClicked: viewer.copy()
            }
        }
    }

    WidgetDebugData {
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        rows: viewer.rows
        onToggled: row => viewer.toggle(row)
    }

    DebugSaveDialog {
        id: saveDialog

        // A page is put into its window after it is made: the dialog asks the page for it.
        parentWindow: root.Window.window

        onChosen: file => viewer.saveAs(file)
    }
}
