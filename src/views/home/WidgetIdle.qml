pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// Between orders: the greeting pictures full screen, turning by themselves, with the page
// indicator. With no usable picture left it draws nothing and the page colour shows.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    // Pages run on without end; the auto-scroll jumps back long before this is reached.
    readonly property int endlessPages: 1000000

    IdleController {
        id: idle

        onJumpTo: page => {
            slide.stop()
            pages.contentX = page * pages.width
        }
        onSlideTo: page => {
            slide.slideTo(page * pages.width)
        }
    }

    WidgetAppScaffold {
        anchors.fill: parent
        visible: idle.images.length > 0
        color: ServiceOrvelDesign.roles.homePage.color

        ListView {
            id: pages

            objectName: "idlePages"
            anchors.fill: parent
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            // The neighbours load before they slide in. Half a page: a buffer edge on a page
            // edge makes and drops that page again at every layout (fractional page sizes).
            cacheBuffer: Math.max(0, width / 2)
            // Pages of no width would fill the view endlessly: none until it has a size.
            model: idle.images.length > 0 && width > 0 ? root.endlessPages : 0
            onContentXChanged: {
                if (width > 0)
                    idle.onPageChanged(contentX / width)
            }

            delegate: WidgetCachedImage {
                required property int index

                width: pages.width
                height: pages.height
                fillMode: Image.PreserveAspectCrop
                url: idle.images.length > 0 ? idle.images[index % idle.images.length] : ""
                onLoadFailed: (failedUrl, error) => idle.onImageFailed(failedUrl, error)
            }

            PageSlide {
                id: slide

                view: pages
                duration: idle.slideDuration
            }
        }

        // The pictures of the page in view and of the pages beside it stay decoded, one holder
        // per picture, so a turn changes only the holders entering and leaving. The list drops
        // the page left behind at once but makes the page coming up only a moment later, and
        // Qt Quick keeps no more than 2 MB of pictures that nothing holds: without these, every
        // turn decoded a full-screen picture again.
        Repeater {
            model: idle.images.length

            WidgetCachedImage {
                required property int index

                visible: false
                width: pages.width
                height: pages.height
                fillMode: Image.PreserveAspectCrop
                url: idle.keptImages[index] ?? ""
            }
        }

        WidgetSliderIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.s.h(20)
            count: idle.images.length
            current: idle.currentIndex
        }
    }

    DebugOverlay {
        anchors.fill: parent
        payloadProvider: () => ServiceOrvelDebug.titledPayload("WidgetIdle")
    }

    Component.onCompleted: idle.preload()
}
