import QtQuick
import GuestScreen

// One promotion page: the cover filling the card and, by style, its frame, labels and name.
// Basic: labels and name at the top over the picture. Classic: a toned picture in a frame
// with right-aligned labels and the name centred below them. Modern: the picture inset with a
// shade from the top, the name and the stacked labels at the bottom.
Item {
    id: root

    property string name
    property var tags: []
    property string imageUrl
    property bool isSinglePromotion: true

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property bool basic: ServiceOrvelDesign.isBasic
    readonly property bool classic: ServiceOrvelDesign.isClassic
    readonly property bool modern: ServiceOrvelDesign.isModern

    signal imageFailed(string url, string error)

    clip: true
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        visible: root.classic
        color: ServiceOrvelDesign.roles.promoCard.color
    }

    WidgetPromoCover {
        id: cover

        anchors.fill: parent
        anchors.margins: root.modern ? 10 : 0
        url: root.imageUrl
        onLoadFailed: (url, error) => root.imageFailed(url, error)
    }

    WidgetPromoImageToneClassic {
        anchors.fill: parent
        visible: root.classic
    }

    // The modern shade: opaque black at the top fading out over the upper part.
    Rectangle {
        visible: root.modern
        x: 10
        y: 10
        width: root.width - 20
        height: (root.height - 20) * 0.5727272727272728
        gradient: Gradient {
            GradientStop { position: 0.0; color: "black" }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    WidgetPromoFrameClassic {
        anchors.fill: parent
        visible: root.classic
    }

    WidgetPromoCornersModern {
        anchors.fill: parent
        visible: root.modern
    }

    // Basic.
    Item {
        visible: root.basic
        x: root.s.w(20)
        width: root.width - 2 * root.s.w(20)
        height: root.height

        WidgetPromoLabels {
            id: basicLabels

            y: root.s.h(20)
            width: parent.width
            tags: root.basic ? root.tags : []
        }

        WidgetPromoName {
            y: basicLabels.y + basicLabels.height + 10
            width: parent.width
            height: Math.max(0, parent.height - y - root.s.h(20) - (root.isSinglePromotion ? 0 : 40))
            promotionName: root.basic ? root.name : ""
        }
    }

    // Classic.
    Item {
        visible: root.classic
        x: root.s.w(20)
        width: root.width - 2 * root.s.w(20)
        height: root.height

        WidgetPromoLabels {
            id: classicLabels

            y: 30 + 5
            width: parent.width - 15
            tags: root.classic ? root.tags : []
        }

        WidgetPromoName {
            x: 25
            y: classicLabels.y + classicLabels.height + 25
            width: parent.width - 50
            // Clear of the frame's open bottom edge and the page indicator.
            height: Math.max(0, parent.height - y - root.s.h(60))
            promotionName: root.classic ? root.name : ""
        }
    }

    // Modern.
    Item {
        visible: root.modern
        x: root.s.w(20)
        width: root.width - 2 * root.s.w(20)
        height: root.height

        WidgetPromoLabels {
            id: modernLabels

            y: parent.height - 30 - height
            width: parent.width
            tags: root.modern ? root.tags : []
        }

        WidgetPromoName {
            x: 35
            width: parent.width - 70
            y: parent.height * 0.35
            height: Math.max(0, modernLabels.y - 10 - y)
            alignBottom: true
            promotionName: root.modern ? root.name : ""
        }
    }
}
