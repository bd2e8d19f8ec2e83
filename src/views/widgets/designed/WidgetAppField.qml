pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// A centred text field over a line: the line takes the design's error colour while the error
// colouring is on and its focus colour while focused; the error text fades in above.
Column {
    id: root

    property alias text: input.text
    property alias input: input
    property string hint
    property string errorText
    property bool isError: false
    property bool isErrorColoring: isError
    property color lineColor: ServiceOrvelDesign.roles.fieldLine.color
    property designTextStyle textStyle: ServiceOrvelDesign.roles.fieldText
    property designTextStyle hintStyle: ServiceOrvelDesign.roles.fieldHint
    property real linePadding: 0
    property real errorGap: 0

    readonly property color underlineColor: root.isErrorColoring
        ? ServiceOrvelDesign.roles.errorText.color
        : input.activeFocus ? ServiceOrvelDesign.roles.controlAccent.color
                            : root.lineColor

    spacing: 0

    Text {
        textFormat: Text.PlainText
        width: root.width
        horizontalAlignment: Text.AlignRight
        text: root.errorText
        opacity: root.isError && root.errorText.length > 0 ? 1 : 0
        visible: opacity > 0
        color: ServiceOrvelDesign.roles.errorText.color
        font: ServiceOrvelDesign.roles.errorText.font

        Behavior on opacity { NumberAnimation { duration: 400 } }
    }

    Item {
        width: root.width
        height: root.errorGap
    }

    TextInput {
        id: input

        width: root.width
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        cursorDelegate: Rectangle { width: 2; color: root.textStyle.color }
        font: root.textStyle.font
        color: root.textStyle.color
        clip: true

        Text {
            textFormat: Text.PlainText
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            visible: input.text.length === 0
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            text: ServiceOrvelDesign.isDefaultUpperCase ? root.hint.toUpperCase() : root.hint
            color: root.hintStyle.color
            font: root.hintStyle.font
        }
    }

    WidgetAppDivider {
        width: root.width
        margin: root.linePadding
        thickness: 1
        hasColor: true
        color: root.underlineColor
    }
}
