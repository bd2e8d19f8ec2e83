import QtQuick
import QtQuick.Controls
import GuestScreen

ApplicationWindow {
    // Not shown here: C++ shows it full screen on the display that faces the guest.
    width: 1920
    height: 1080
    color: "black"
    title: "Guest Screen"
    font.family: "PT Sans"

    // The design-mock overlay wraps the pages and their dialogs.
    WidgetToolsFigma {
        anchors.fill: parent

        AppNavigator {
            id: navigator

            anchors.fill: parent
            initialItem: ScreenHome {}
        }

        // Dialogs and alerts cover every page; the progress overlay stays above them.
        Item {
            id: dialogLayer

            anchors.fill: parent
            z: 900
        }
    }

    Component {
        id: alertComponent

        WidgetAlert {}
    }

    Component {
        id: dialogConnectComponent

        DialogConnect {}
    }

    Component {
        id: settingsPinComponent

        DialogSettingsPin {}
    }

    Connections {
        target: ViewAlertPresenter

        function onAlertRequested(alert) {
            alertComponent.createObject(dialogLayer, { controller: alert })
        }

        function onSettingsPinRequested(dialog) {
            settingsPinComponent.createObject(dialogLayer, { controller: dialog })
        }

        function onDialogRequested(name, isCancelable) {
            const dialogs = { "DialogConnect": dialogConnectComponent }
            if (dialogs[name])
                dialogs[name].createObject(dialogLayer, { isCancelable: isCancelable })
        }
    }

    WidgetSafeModeBanner {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 950
    }

    ProgressOverlay {
        anchors.fill: parent
        z: 1000
    }

    Toast {
        width: parent.width
        z: 1001
    }

    Component.onCompleted: {
        NavigatorKey.depth = navigator.depth
        NavigatorKey.attachRoot()
        ToolsProgressIndicator.setHostReady(true)
        ViewAlertPresenter.setHostReady(true)
    }
}
