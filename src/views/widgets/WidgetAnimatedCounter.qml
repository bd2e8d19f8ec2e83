import QtQuick
import GuestScreen

// A number that counts from its previous value to the new one; the first value shows at once.
Text {
    id: root

    property designTextStyle textStyle
    property color textColor: textStyle.color
    property real value
    property string prefix
    property string suffix
    property string separator: " "
    property int duration: 2000
    property int decimalPlaces: 0
    property real shown: value
    textFormat: Text.PlainText

    text: prefix + CounterFormat.text(shown, decimalPlaces, separator) + suffix
    font: textStyle.font
    color: textColor

    Behavior on shown {
        enabled: root.duration > 0
        NumberAnimation { duration: root.duration; easing.type: Easing.InOutQuad }
    }
}
