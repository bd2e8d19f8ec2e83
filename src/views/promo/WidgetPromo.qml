import QtQuick
import GuestScreen

// One promotion page, drawn by the active style's own page: WidgetPromoBasic,
// WidgetPromoClassic or WidgetPromoModern.
Item {
    id: root

    property string name
    property var tags: []
    property string imageUrl
    property bool isSinglePromotion: true

    signal imageFailed(string url, string error)

    clip: true
    Accessible.name: name

    StyleLoader {
        anchors.fill: parent
        basic: Qt.resolvedUrl("WidgetPromoBasic.qml")
        classic: Qt.resolvedUrl("WidgetPromoClassic.qml")
        modern: Qt.resolvedUrl("WidgetPromoModern.qml")
        properties: ({ promo: root })
    }
}
