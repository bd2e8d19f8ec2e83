import QtQuick
import QtQuick.Controls
import GuestScreen

// The modal progress overlay shared by every stacked progress request.
Rectangle {
    id: root

    color: ServiceOrvelDesign.roles.dialogBarrier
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
