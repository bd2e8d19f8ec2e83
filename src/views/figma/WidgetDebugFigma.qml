import QtQuick
import QtQuick.Controls
import GuestScreen

// The debug screen's design-mock section: the frame link and the overlay switch, white on the
// screen's dark background.
Column {
    id: root

    spacing: 12

    WidgetDebugFigmaController {
        id: section
    }

    Text {
        width: root.width
        textFormat: Text.PlainText
        text: "Ссылка на макет Figma (весь экран с рамкой)"
        color: "white"
        font.pixelSize: 18
        wrapMode: Text.Wrap
    }

    TextField {
        objectName: "figmaUrlField"
        width: root.width
        text: section.url
        font.pixelSize: 18
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
        onTextChanged: section.setUrl(text)
    }

    DebugSwitch {
        objectName: "figmaSwitch"
        text: "Накладывать макет"
        checked: section.isEnabled
        onToggled: section.setEnabled(checked)
    }
}
