import QtQuick
import GuestScreen

// The one alert: error label and title, an optional message, the main button with its
// countdown badge and an optional second button. It destroys itself once its controller closes.
WidgetGeneralDialog {
    id: root

    required property WidgetAlertController controller

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property real contentWidth: s.w(360)

    function caps(text) {
        return ServiceOrvelDesign.isDefaultUpperCase ? text.toUpperCase() : text
    }

    isCancelable: controller.isCancelable
    onCancelRequested: controller.cancel()
    onBackRequested: controller.back()
    onDismissRequested: controller.dismiss()

    Connections {
        target: root.controller

        function onClosed() {
            root.destroy()
        }
    }

    Column {
        padding: 30
        width: root.contentWidth + 2 * padding

        Text {
            id: errorLabelTop

            textFormat: Text.PlainText
            width: root.contentWidth
            visible: root.controller.isError && root.roles.alertErrorAboveTitle
            horizontalAlignment: Text.AlignHCenter
            text: Translations.texts.text("alertError")
            color: root.roles.errorText.color
            font: root.roles.errorText.font
        }
        Item { width: 1; height: root.s.h(10); visible: errorLabelTop.visible }

        Text {
            objectName: "alertTitle"
            textFormat: Text.PlainText
            width: root.contentWidth
            leftPadding: 32
            rightPadding: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 8
            elide: Text.ElideRight
            text: root.caps(root.controller.title)
            color: root.roles.dialogTitle.color
            font: root.roles.dialogTitle.font
        }

        Item { width: 1; height: root.s.h(10); visible: errorLabelBottom.visible }
        Text {
            id: errorLabelBottom

            textFormat: Text.PlainText
            width: root.contentWidth
            visible: root.controller.isError && !root.roles.alertErrorAboveTitle
            horizontalAlignment: Text.AlignLeft
            text: Translations.texts.text("alertError")
            color: root.roles.errorText.color
            font: root.roles.errorText.font
        }

        Item { width: 1; height: root.s.h(10); visible: root.controller.hasMessage }
        Text {
            objectName: "alertMessage"
            textFormat: Text.PlainText
            width: root.contentWidth
            visible: root.controller.hasMessage
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.controller.message
            color: root.roles.dialogText.color
            font: root.roles.dialogText.font
        }

        Item { width: 1; height: 30 }

        WidgetAppButton {
            objectName: "alertButton"
            width: root.contentWidth
            height: root.s.h(50)
            text: root.controller.buttonText
            action: () => root.controller.pressButton()

            Rectangle {
                objectName: "countdownBadge"
                anchors.right: parent.right
                anchors.rightMargin: root.s.w(12)
                anchors.verticalCenter: parent.verticalCenter
                visible: root.controller.isCounting
                width: badgeText.implicitWidth + 2 * root.s.w(8)
                height: badgeText.implicitHeight + 2 * root.s.h(4)
                radius: 20
                color: "transparent"
                border.width: 1
                border.color: root.roles.alertBadgeBorder

                Text {
                    id: badgeText

                    objectName: "countdownText"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.controller.countdownText
                    color: root.roles.alertBadge.color
                    font: root.roles.alertBadge.font
                }
            }
        }

        Item { width: 1; height: root.s.h(10); visible: root.controller.hasSecondaryButton }
        // The second button, outlined in the basic style; its place stays when there is none.
        StyleLoader {
            width: root.contentWidth
            height: root.s.h(50)
            visible: root.controller.hasSecondaryButton
            basic: Qt.resolvedUrl("WidgetAlertButtonOutlined.qml")
            classic: Qt.resolvedUrl("WidgetAlertButtonFilled.qml")
            modern: Qt.resolvedUrl("WidgetAlertButtonFilled.qml")
            properties: ({ controller: root.controller })
        }
    }
}
