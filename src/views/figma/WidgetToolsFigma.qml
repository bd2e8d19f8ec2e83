import QtQuick
import GuestScreen

// Wraps the whole application view. With the design-mock switch on, the application stands in
// the mock-up's 390-wide column with the designers' frame laid over it; with it off, the
// application fills the wrapper and nothing of the overlay exists.
Item {
    id: root

    default property alias content: application.data

    readonly property real columnWidth: 390
    readonly property WidgetToolsFigmaController figma: WidgetToolsFigmaController {}

    Item {
        id: application

        x: root.figma.isEnabled ? (root.width - width) / 2 : 0
        width: root.figma.isEnabled ? root.columnWidth : root.width
        height: overlay.item ? (overlay.item as WidgetToolsFigmaOverlay).areaHeight : root.height
        clip: root.figma.isEnabled
    }

    Loader {
        id: overlay

        anchors.fill: parent
        active: root.figma.isEnabled

        Component.onCompleted: setSource("WidgetToolsFigmaOverlay.qml", { controller: root.figma })
    }
}
