import QtQuick
import GuestScreen

// Wraps the whole application view. With the design-mock switch on, the designers' frame of the
// whole screen lies over the application at the window's width, so every element can be
// compared where it stands; the application keeps its full size, the panel lies over its bottom
// until hidden. With the switch off nothing of the overlay exists.
Item {
    id: root

    default property alias content: application.data

    readonly property WidgetToolsFigmaController figma: WidgetToolsFigmaController {}

    Item {
        id: application

        anchors.fill: parent
    }

    Loader {
        id: overlay

        anchors.fill: parent
        active: root.figma.isEnabled

        Component.onCompleted: setSource("WidgetToolsFigmaOverlay.qml", { controller: root.figma })
    }
}
