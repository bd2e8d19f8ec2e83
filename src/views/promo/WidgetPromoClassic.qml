import QtQuick
import GuestScreen

// A classic promotion page: a toned picture in a frame, the labels at the right and the name
// centred below them.
WidgetPromoPage {
    id: root

    readonly property real nameInset: 25

    Rectangle {
        anchors.fill: parent
        color: ServiceOrvelDesign.roles.promoCard.color
    }

    WidgetPromoCover {
        anchors.fill: parent
        url: root.promo.imageUrl
        onLoadFailed: (url, error) => root.promo.imageFailed(url, error)
    }

    WidgetPromoImageToneClassic {
        anchors.fill: parent
    }

    WidgetPromoFrameClassic {
        anchors.fill: parent
    }

    Item {
        x: root.sideMargin
        width: root.width - 2 * root.sideMargin
        height: root.height

        WidgetPromoChips {
            id: labels

            y: 30 + 5
            width: parent.width - 15
            tags: root.promo.tags
            alignRight: true
            padding: 5
            chipHeight: 20
            chipRadius: 0
        }

        WidgetPromoName {
            x: root.nameInset
            y: labels.y + labels.height + root.nameInset
            width: parent.width - 2 * root.nameInset
            // Clear of the frame's open bottom edge and the page indicator.
            height: Math.max(0, parent.height - y - root.s.h(60))
            promotionName: root.promo.name
            centered: true
        }
    }
}
