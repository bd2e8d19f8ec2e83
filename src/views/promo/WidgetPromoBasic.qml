import QtQuick
import GuestScreen

// A basic promotion page: the cover filling the card, the labels and the name at the top over
// it, the name clear of the page indicator when there are more pages.
WidgetPromoPage {
    id: root

    readonly property real edge: s.h(20)

    WidgetPromoCover {
        anchors.fill: parent
        url: root.promo.imageUrl
        onLoadFailed: (url, error) => root.promo.imageFailed(url, error)
    }

    Item {
        x: root.sideMargin
        width: root.width - 2 * root.sideMargin
        height: root.height

        WidgetPromoChips {
            id: labels

            y: root.edge
            width: parent.width
            tags: root.promo.tags
            padding: root.s.w(5)
            chipHeight: root.s.h(20)
            chipRadius: 4
        }

        WidgetPromoName {
            y: labels.y + labels.height + 10
            width: parent.width
            height: Math.max(0, parent.height - y - root.edge
                                - (root.promo.isSinglePromotion ? 0 : 40))
            promotionName: root.promo.name
        }
    }
}
