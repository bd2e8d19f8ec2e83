import QtQuick
import QtQuick.Controls

// The desktop's save-file question: a path, prefilled with a proposal, and the choice to save
// there or not.
Rectangle {
    id: root

    property string title: "Please select an output file:"
    property string text

    signal accepted(string path, string text)

    function ask(proposedPath, content) {
        pathField.text = proposedPath
        root.text = content
        root.visible = true
        pathField.forceActiveFocus()
    }

    anchors.fill: parent
    color: Qt.rgba(0, 0, 0, 0.7)
    visible: false
    z: 100

    MouseArea { anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 900)
        spacing: 16

        Text {
            textFormat: Text.PlainText
            text: root.title
            color: "white"
            font.pixelSize: 24
        }

        TextField {
            id: pathField

            objectName: "savePath"
            width: parent.width
            font.pixelSize: 20
        }

        Row {
            spacing: 16

            Button {
                text: "Сохранить"
                onClicked: {
                    root.visible = false
                    root.accepted(pathField.text, root.text)
                }
            }

            Button {
                text: "Отмена"
                onClicked: root.visible = false
            }
        }
    }
}
