pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// Asks staff for the settings PIN: four digit cells over four underline segments, drawn here;
// the real input is a transparent field that keeps the focus and takes at most four digits.
WidgetGeneralDialog {
    id: root

    required property DialogSettingsPinController controller

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property real contentWidth: s.w(350)

    isCancelable: true
    onCancelRequested: controller.cancel()
    onBackRequested: controller.cancel()
    onDismissRequested: controller.dismiss()

    Connections {
        target: root.controller

        function onClosed() {
            root.destroy()
        }
    }

    Item {
        width: panel.width
        height: panel.height

        TextInput {
            id: input

            objectName: "pinInput"
            y: 120
            x: (parent.width - width) / 2
            width: 150
            opacity: 0
            focus: true
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            selectByMouse: false
            cursorVisible: false
            Component.onCompleted: forceActiveFocus()
            onTextChanged: {
                const shown = root.controller.edit(text)
                if (shown !== text)
                    text = shown
            }
            Keys.onReturnPressed: button.press()
            Keys.onEnterPressed: button.press()
        }

        Column {
            id: panel

            padding: 30
            width: root.contentWidth + 2 * padding

            Text {
                textFormat: Text.PlainText
                width: root.contentWidth
                leftPadding: 32
                rightPadding: 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 8
                elide: Text.ElideRight
                text: Translations.texts.upper("settingsPinTitle")
                color: root.roles.dialogTitle.color
                font: root.roles.dialogTitle.font
            }

            Item { width: 1; height: 20 }

            Column {
                id: codeField

                objectName: "codeField"
                width: root.contentWidth

                MouseArea {
                    width: parent.width
                    height: codeColumn.height
                    onClicked: input.forceActiveFocus()

                    Column {
                        id: codeColumn

                        width: parent.width

                        Text {
                            objectName: "pinError"
                            textFormat: Text.PlainText
                            x: (parent.width - 150) / 2
                            width: 150
                            horizontalAlignment: Text.AlignRight
                            text: root.controller.errorText
                            color: root.roles.pinError.color
                            font: root.roles.pinError.font
                        }

                        Item { width: 1; height: 10 }

                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 10

                            Repeater {
                                model: 4

                                Text {
                                    required property int index
                                    textFormat: Text.PlainText

                                    width: 30
                                    horizontalAlignment: Text.AlignHCenter
                                    text: root.controller.input.charAt(index)
                                    color: root.roles.pinDigit.color
                                    font: root.roles.pinDigit.font
                                }
                            }
                        }

                        Item { width: 1; height: 20 }

                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 10

                            Repeater {
                                model: 4

                                Rectangle {
                                    required property int index

                                    width: 30
                                    height: 1
                                    color: index < root.controller.input.length
                                           ? root.roles.pinDigit.color
                                           : index === root.controller.input.length
                                             ? root.roles.controlAccent.color
                                             : root.roles.divider.color
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 40 }

            WidgetAppButton {
                id: button

                objectName: "pinButton"
                width: root.contentWidth
                height: root.s.h(60)
                text: Translations.texts.upper("settingsPinAction")
                action: () => {
                    input.focus = false
                    root.controller.check()
                    input.forceActiveFocus()
                }
            }
        }
    }
}
