import QtQuick
import GuestScreen

// A line of the design's divider thickness and colour, horizontal unless `vertical`.
Item {
    id: root

    property bool vertical: false
    property real margin: 0
    property color color: "transparent"
    property bool hasColor: false
    property real thickness: ServiceOrvelDesign.dividerSize
    property bool alternativeColor: false

    readonly property color lineColor: root.hasColor
        ? root.color
        : root.alternativeColor ? ServiceOrvelDesign.roles.appDividerAlternative.color
                                : ServiceOrvelDesign.roles.appDivider.color

    implicitWidth: vertical ? thickness + 2 * margin : 0
    implicitHeight: vertical ? 0 : thickness + 2 * margin

    Rectangle {
        x: root.vertical ? root.margin : 0
        y: root.vertical ? 0 : root.margin
        width: root.vertical ? root.thickness : root.width
        height: root.vertical ? root.height : root.thickness
        color: root.lineColor
    }
}
