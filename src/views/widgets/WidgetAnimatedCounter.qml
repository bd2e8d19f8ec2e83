import QtQuick
import GuestScreen

// A number that counts from its previous value to the new one; the first value shows at once.
Text {
    id: root

    property designTextStyle textStyle
    property color textColor: textStyle.color
    property real value
    property alias prefix: number.prefix
    property alias suffix: number.suffix
    property alias separator: number.separator
    property int duration: 2000
    property alias decimalPlaces: number.decimalPlaces
    textFormat: Text.PlainText

    text: number.text
    font: textStyle.font
    color: textColor

    AnimatedCounterText {
        id: number

        value: root.value

        Behavior on value {
            enabled: root.duration > 0
            NumberAnimation { duration: root.duration; easing.type: Easing.InOutQuad }
        }
    }
}
