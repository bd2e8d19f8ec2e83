import QtQuick
import QtQuick.Controls
import GuestScreen

// The debug screen's design-mock section: the frame link and the overlay switch, white on the
// screen's dark background.
Column {
    id: root

    spacing: 8

    WidgetDebugFigmaController {
        id: section
    }

    Text {
        width: root.width
        text: "Ссылка на макет Figma (весь экран с рамкой)"
        color: "#b3ffffff"
        wrapMode: Text.Wrap
    }

    TextField {
        objectName: "figmaUrlField"
        width: root.width
        text: section.url
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
        onTextChanged: section.setUrl(text)
    }

    Switch {
        id: enabledSwitch

        objectName: "figmaSwitch"
        text: "Накладывать макет"
        checked: section.isEnabled
        onToggled: section.setEnabled(checked)

        indicator: Rectangle {
            x: enabledSwitch.leftPadding
            y: (enabledSwitch.height - height) / 2
            implicitWidth: 44
            implicitHeight: 24
            radius: height / 2
            color: enabledSwitch.checked ? "red" : "#616161"

            Rectangle {
                x: enabledSwitch.checked ? parent.width - width - 2 : 2
                y: 2
                width: parent.height - 4
                height: width
                radius: width / 2
                color: "white"
            }
        }

        contentItem: Text {
            leftPadding: enabledSwitch.indicator.width + enabledSwitch.spacing
            verticalAlignment: Text.AlignVCenter
            text: enabledSwitch.text
            color: "white"
        }
    }
}
