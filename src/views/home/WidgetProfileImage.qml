import QtQuick
import GuestScreen

// The client's picture in a circle: the network picture once it has loaded, its placeholder
// before that, without one, or when it fails.
Item {
    id: root

    property real size: 50
    property real padding: 0
    // The surface the circle lies on: it covers the picture's corners.
    property color surfaceColor: "transparent"

    // The one place that decides between the picture and its placeholder.
    readonly property bool pictureShown: picture.ready

    implicitWidth: size
    implicitHeight: size

    ProfileImageController {
        id: profile
    }

    Item {
        id: placeholder

        anchors.fill: parent
        anchors.margins: root.padding
        visible: !root.pictureShown

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: profile.placeholderTinted ? ServiceOrvelDesign.roles.accent.color
                                             : ServiceOrvelDesign.roles.profilePlaceholder.color
        }

        TintedSvg {
            anchors.fill: parent
            visible: profile.placeholderTinted
            source: profile.placeholderTinted ? profile.placeholderUrl : ""
            color: ServiceOrvelDesign.roles.profilePlaceholder.color
        }

        Image {
            anchors.fill: parent
            visible: !profile.placeholderTinted
            source: profile.placeholderTinted ? "" : profile.placeholderUrl
            sourceSize.width: Math.round(width)
            sourceSize.height: Math.round(height)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
        }
    }

    WidgetCachedImage {
        id: picture

        anchors.fill: parent
        anchors.margins: root.padding
        url: profile.imageUrl
        fillMode: Image.PreserveAspectCrop
    }

    CircleCutout {
        anchors.fill: parent
        color: root.surfaceColor
    }
}
