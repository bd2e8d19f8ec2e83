import QtQuick
import QtQuick.Controls
import GuestScreen

// The modal progress overlay shared by every stacked progress request.
Rectangle {
    id: root

    // The design's preloader tone, else the style's dark colour dimmed by the style's amount.
    color: {
        const base = ServiceOrvelDesign.roles.scrim.color
        const alpha = ServiceOrvelDesign.isClassic ? 204 / 255 : 102 / 255
        return ServiceOrvelDesign.tokens.configColor("preloaderTone", Qt.rgba(base.r, base.g, base.b, alpha))
    }
    opacity: ToolsProgressIndicator.shown ? 1 : 0
    visible: opacity > 0
    focus: ToolsProgressIndicator.shown

    Behavior on opacity { NumberAnimation { duration: 500 } }

    // Swallows taps so nothing underneath reacts while a request runs.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: root.visible
    }

    Keys.onEscapePressed: ToolsProgressIndicator.cancel()
    Keys.onBackPressed: ToolsProgressIndicator.cancel()
}
