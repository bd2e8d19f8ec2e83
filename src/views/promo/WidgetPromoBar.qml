pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// The carousel under the client panel: pages of up to four recommended dishes, then one page
// per promotion, turning by themselves while it is on screen and has more than one page.
// Each page is a square standing at the bottom centre of the bar, the page indicator over it.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property bool wide: ServiceDisplayScale.isWideScreen
    readonly property real inset: ServiceOrvelDesign.roles.promoBarInset
    readonly property real indicatorBottom: ServiceOrvelDesign.roles.promoIndicatorBottom
    // The designed square, never larger than the bar, on whole pixels: a picture edge between
    // two pixels shows through the rounded corners as a thin line.
    readonly property real side: Math.floor(Math.max(0, Math.min(wide ? s.f(500) : s.w(344),
                                                                 width - 2 * inset,
                                                                 height - 2 * inset)))
    readonly property real radius: ServiceOrvelDesign.roles.promoCardRadius
    readonly property int count: bar.count

    PromoBarController {
        id: bar

        shown: root.visible && root.count > 0
        onJumpTo: page => {
            slide.stop()
            if (pages.count > page)
                pages.positionViewAtIndex(page, ListView.Beginning)
        }
        onSlideTo: page => {
            slide.slideTo(page * pages.width)
        }
    }

    FontSizeGroup {
        id: dishNames

        minimum: 10
        maximum: 40
    }

    Item {
        id: square

        visible: bar.count > 0
        x: Math.round((root.width - width) / 2)
        y: Math.round(root.height - root.inset - height)
        width: root.side
        height: root.side

        ListView {
            id: pages

            objectName: "promoPages"
            anchors.fill: parent
            clip: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            interactive: bar.count > 1
            // The neighbours load before they slide in. Half a page: a buffer edge on a page
            // edge makes and drops that page again at every layout (fractional page sizes).
            cacheBuffer: Math.max(0, width / 2)
            model: width > 0 ? bar.pages : null
            onContentXChanged: {
                if (width > 0)
                    bar.onPageChanged(contentX / width)
            }
            // Laid out anew on the picture it showed whenever its size or its pages' number
            // changes. Pages are as wide as the view, so the page's place is known before the
            // pages have taken the new width.
            function keepPage() {
                if (count > bar.keptPage)
                    contentX = bar.keptPage * width
            }
            onWidthChanged: keepPage()
            onCountChanged: keepPage()

            // A page is either kind; the one it is not is never created.
            delegate: Item {
                id: page

                required property int index
                required property bool isPromotion
                required property string name
                required property var tags
                required property string imageUrl
                required property var dishes

                width: pages.width
                height: pages.height

                Repeater {
                    model: page.isPromotion ? 1 : 0

                    WidgetPromo {
                        width: page.width
                        height: page.height
                        name: page.name
                        tags: page.tags
                        imageUrl: page.imageUrl
                        isSinglePromotion: bar.promotionCount === 1
                        onImageFailed: (url, error) => bar.onImageFailed(url, error)
                    }
                }

                Repeater {
                    model: page.isPromotion ? 0 : 1

                    WidgetRecommendationGrid {
                        width: page.width
                        height: page.height - root.indicatorBottom - 20 - root.s.h(20)
                        dishes: page.dishes
                        group: dishNames
                    }
                }
            }

            PageSlide {
                id: slide

                view: pages
                duration: bar.slideDuration
            }
        }

        WidgetRoundedCorners {
            anchors.fill: parent
            radius: root.radius
            color: ServiceOrvelDesign.roles.homeSidePanel.color
        }

        WidgetSliderIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.indicatorBottom
            count: bar.count
            current: bar.currentIndex
        }
    }

    Component.onCompleted: bar.preload()
}
