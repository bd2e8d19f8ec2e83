import QtQuick
import GuestScreen

// The main button in the colours of the design style. `action` may return a promise: until it
// settles, further taps are ignored.
HapticWidget {
    id: root

    property string text
    property var action: null
    property bool running: false

    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property color backgroundColor: root.enabled ? roles.controlAccent.color
                                                          : roles.buttonDisabled.color
    readonly property color textColor: root.enabled ? roles.buttonLabel.color
                                                    : roles.buttonLabelDisabled.color
    readonly property designTextStyle textStyle: roles.buttonLabel

    function press() {
        if (!root.enabled || root.running || !root.action)
            return
        const pending = root.action.call(root)
        if (pending && typeof pending.then === "function") {
            root.running = true
            pending.then(() => root.running = false, () => root.running = false)
        }
    }

    implicitHeight: ServiceDisplayScale.scale.h(50)
    implicitWidth: label.implicitWidth + 16
    onTapped: press()

    Rectangle {
        width: root.width
        height: root.height
        radius: root.roles.buttonRadius
        color: root.backgroundColor
        border.color: root.backgroundColor
        border.width: ServiceOrvelDesign.dividerSize

        // The modern style darkens its disabled colour with a black veil.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: !root.enabled
            color: root.roles.buttonDisabledVeil.color
        }

        Text {
            id: label

            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: ServiceOrvelDesign.isDefaultUpperCase ? root.text.toUpperCase() : root.text
            color: root.textColor
            font: root.textStyle.font
        }
    }
}
