import QtQuick
import GuestScreen

// What every style's promotion page shares: the promotion it draws and the side margin its
// labels and name keep.
Item {
    required property WidgetPromo promo

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property real sideMargin: s.w(20)
}
