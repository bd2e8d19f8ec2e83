import QtQuick
import GuestScreen

// An alert's second button in the basic style: outlined in the dialog's text colour.
WidgetAppButtonSecondary {
    id: root

    required property WidgetAlertController controller

    objectName: "secondaryButton"
    text: controller.secondaryButtonText
    borderColor: ServiceOrvelDesign.roles.dialogText.color
    textColor: ServiceOrvelDesign.roles.dialogText.color
    action: () => root.controller.pressSecondaryButton()
}
