import QtQuick
import GuestScreen

// A promotion's cover filling its card: fitted to the width and standing on the bottom edge,
// shimmering while it loads; the placeholder picture without a cover or when it failed.
Item {
    id: root

    property string url

    signal loadFailed(string url, string error)

    clip: true

    WidgetCachedImage {
        id: cover

        anchors.fill: parent
        visible: root.url !== ""
        url: root.url
        // Covers the card standing on its bottom edge: a tall picture loses its top.
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignBottom
        onLoadFailed: (failedUrl, error) => root.loadFailed(failedUrl, error)
    }

    WidgetShimmerPlaceholder {
        anchors.fill: parent
        visible: root.url !== "" && !cover.ready && !cover.failed
    }

    WidgetPromoStub {
        anchors.fill: parent
        visible: root.url === "" || cover.failed
    }
}
