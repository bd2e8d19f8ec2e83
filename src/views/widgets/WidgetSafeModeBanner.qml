import QtQuick
import GuestScreen

// The staff banner of the safe mode, along the bottom edge over every page.
Rectangle {
    id: root

    visible: banner.shown
    height: label.implicitHeight + 24
    color: "#E74C3C"

    SafeModeBanner {
        id: banner
    }

    Text {
        id: label

        anchors.fill: parent
        anchors.margins: 12
        textFormat: Text.PlainText
        text: banner.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: "white"
        font.pointSize: 14
    }
}
