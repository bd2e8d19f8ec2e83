import QtQuick
import GuestScreen

// A modern promotion page: the picture inset with a shade from the top, corner marks, the name
// and the stacked labels at the bottom.
WidgetPromoPage {
    id: root

    readonly property real pictureInset: 10
    readonly property real nameInset: 35

    WidgetPromoCover {
        anchors.fill: parent
        anchors.margins: root.pictureInset
        url: root.promo.imageUrl
        onLoadFailed: (url, error) => root.promo.imageFailed(url, error)
    }

    // Opaque black at the top fading out over the upper part.
    Rectangle {
        x: root.pictureInset
        y: root.pictureInset
        width: root.width - 2 * root.pictureInset
        height: (root.height - 2 * root.pictureInset) * 0.5727272727272728
        gradient: Gradient {
            GradientStop { position: 0.0; color: "black" }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    WidgetPromoCornersModern {
        anchors.fill: parent
    }

    Item {
        x: root.sideMargin
        width: root.width - 2 * root.sideMargin
        height: root.height

        WidgetPromoLabelsModern {
            id: labels

            y: parent.height - 30 - height
            width: parent.width
            tags: root.promo.tags
        }

        WidgetPromoName {
            x: root.nameInset
            width: parent.width - 2 * root.nameInset
            y: parent.height * 0.35
            height: Math.max(0, labels.y - 10 - y)
            alignBottom: true
            promotionName: root.promo.name
            centered: true
            maxLines: 2
            shrinksLongName: true
        }
    }
}
