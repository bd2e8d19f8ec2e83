import QtQuick
import GuestScreen

// A code for a text in a black-on-clear square; QR unless another symbology is named. The
// text is `content`: `data` is taken by every item for its children.
Item {
    id: root

    property string content
    property string type: "qr"
    property real size: 100

    width: size
    height: size

    BarcodeImage {
        id: drawing

        data: root.content
        type: root.type
    }

    Image {
        anchors.fill: parent
        source: drawing.source
        sourceSize.width: Math.round(root.size)
        sourceSize.height: Math.round(root.size)
        fillMode: Image.Stretch
        smooth: false
    }
}
