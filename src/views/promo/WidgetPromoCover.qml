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
        // Wider than the card: the whole width shows and the top stays empty; taller: the top
        // is cut.
        fillMode: cover.sourceRatio > 0 && cover.sourceRatio < root.height / Math.max(1, root.width)
                  ? Image.PreserveAspectFit : Image.PreserveAspectCrop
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
