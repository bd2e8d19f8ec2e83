import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import GuestScreen

// The mock-up frame over the application and the red panel that shifts and fades it.
Item {
    id: root

    required property WidgetToolsFigmaController controller

    component IconButton: Item {
        id: button

        property string icon
        property real inset: 0

        signal pressed()
        signal released()
        signal clicked()

        implicitWidth: 24 + 2 * inset
        implicitHeight: 24 + 2 * inset

        Image {
            anchors.fill: parent
            anchors.margins: button.inset
            source: "qrc:/assets/icons/" + button.icon + ".24.svg"
            sourceSize.width: 48
            sourceSize.height: 48
        }

        MouseArea {
            anchors.fill: parent
            onPressed: button.pressed()
            onReleased: button.released()
            onCanceled: button.released()
            onClicked: button.clicked()
        }
    }

    // The frame shows the whole screen: drawn at the window's width it matches the application
    // point for point. It takes no touches.
    Item {
        id: mockArea

        anchors.fill: parent
        clip: true

        FigmaMockImage {
            objectName: "figmaMock"
            visible: root.controller.hasImage
            y: root.controller.topOffset
            width: mockArea.width
            height: implicitHeight
            controller: root.controller
            opacity: root.controller.alpha
        }
    }

    IconButton {
        objectName: "figmaShowPanel"
        visible: !root.controller.isPanelShown
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 10
        icon: "arrow_up"
        onClicked: root.controller.showPanel()
    }

    Rectangle {
        id: panel

        objectName: "figmaPanel"
        visible: root.controller.isPanelShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: controls.implicitHeight
        color: "red"

        WidgetAppProgressIndicator {
            visible: root.controller.isLoading
            anchors.horizontalCenter: parent.horizontalCenter
            y: 60
        }

        Text {
            objectName: "figmaError"
            visible: !root.controller.isLoading && !root.controller.hasImage
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 6
            text: root.controller.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
        }

        ColumnLayout {
            id: controls

            objectName: "figmaControls"
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
            opacity: root.controller.hasImage && !root.controller.isLoading ? 1 : 0

            IconButton {
                Layout.alignment: Qt.AlignRight
                objectName: "figmaHidePanel"
                icon: "arrow_down"
                onClicked: root.controller.hidePanel()
            }

            RowLayout {
                spacing: 0

                Item { implicitWidth: 6 }
                Text { text: "top offset"; color: "white" }
                Item { implicitWidth: 6 }
                IconButton {
                    objectName: "figmaMinus"
                    icon: "minus"
                    inset: 8
                    onPressed: root.controller.startPressTimer(false)
                    onReleased: root.controller.stopPressTimer()
                }
                Slider {
                    Layout.fillWidth: true
                    from: -2000
                    to: 4000
                    value: root.controller.topOffset
                    onMoved: root.controller.setTopOffset(value)
                }
                IconButton {
                    objectName: "figmaPlus"
                    icon: "plus"
                    inset: 8
                    onPressed: root.controller.startPressTimer(true)
                    onReleased: root.controller.stopPressTimer()
                }
            }

            RowLayout {
                spacing: 0

                Item { implicitWidth: 6 }
                Text { text: "alpha"; color: "white" }
                Slider {
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    stepSize: 0.01
                    value: root.controller.alpha
                    onMoved: root.controller.setAlpha(value)
                }
                Text {
                    objectName: "figmaAlphaValue"
                    text: root.controller.alpha.toFixed(2)
                    color: "white"
                }
                Item { implicitWidth: 6 }
            }

            Item { implicitHeight: 30 }
        }
    }
}
