import QtQuick
import GuestScreen

// Pairs the screen with a POS terminal: the code is typed, or typed in by a QR scanner working
// as a keyboard, and sent with the button.
WidgetGeneralDialog {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale

    onCancelRequested: controller.cancel()
    onBackRequested: controller.cancel()
    onDismissRequested: controller.dismiss()

    DialogConnectController {
        id: controller

        isCancelable: root.isCancelable
        onClosed: root.destroy()
    }

    Column {
        padding: root.s.w(30)
        width: Math.max(root.s.w(350), root.s.w(360) + 2 * padding)

        Text {
            textFormat: Text.PlainText
            width: parent.width - 2 * parent.padding
            height: 70
            leftPadding: 32
            rightPadding: 32
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 8
            text: Translations.texts.upper("dialogConnectTitle")
            color: root.roles.dialogTitle.color
            font: root.roles.dialogTitle.font
        }

        Item { width: 1; height: 10 }

        Text {
            textFormat: Text.PlainText
            width: parent.width - 2 * parent.padding
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: Translations.texts.text("dialogConnectMessage")
            color: root.roles.dialogText.color
            font: root.roles.dialogText.font
        }

        Item { width: 1; height: 25 }

        WidgetAppField {
            id: field

            objectName: "codeField"
            width: parent.width - 2 * parent.padding
            hint: Translations.texts.text("dialogConnectFieldHint")
            isError: controller.isCodeError
            errorText: controller.isCodeError ? Translations.texts.text("dialogConnectErrorCode") : ""
            errorGap: root.s.h(9)
            onTextChanged: controller.code = text
            Component.onCompleted: input.forceActiveFocus()
        }

        Item { width: 1; height: 40 }

        WidgetAppButton {
            objectName: "connectButton"
            width: parent.width - 2 * parent.padding
            height: root.s.h(50)
            enabled: controller.canConnect
            text: Translations.texts.text("dialogConnectButton")
            action: () => {
                field.input.focus = false
                controller.connectCode()
            }
        }
    }
}
