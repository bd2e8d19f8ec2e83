import QtQuick
import GuestScreen

// An alert's second button in the classic and modern styles: filled like the first.
WidgetAppButton {
    id: root

    required property WidgetAlertController controller

    objectName: "secondaryButton"
    text: controller.secondaryButtonText
    action: () => root.controller.pressSecondaryButton()
}
