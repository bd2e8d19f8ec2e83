pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// The anonymous guest: the terminal's greeting, the invitation to the loyalty programme with
// its numbers highlighted, and the QR code for joining. Nothing without a greeting or an
// invitation.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property real paddingH: s.w(20)
    readonly property real paddingV: s.h(20)
    readonly property real loyaltyGap: 20

    implicitHeight: anonym.shown ? s.h(208) : 0

    AnonymPanelController {
        id: anonym
    }

    Rectangle {
        id: card

        anchors.fill: parent
        visible: anonym.shown
        objectName: "anonymCard"
        radius: 10
        color: root.roles.clientCard.color

        Column {
            x: root.paddingH
            anchors.verticalCenter: parent.verticalCenter
            width: (qr.visible ? qr.x - root.s.w(20) : root.width - root.paddingH) - root.paddingH

            Text {
                id: greeting

                objectName: "anonymGreeting"
                visible: text !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: anonym.greeting
                textFormat: Text.PlainText
                font: root.roles.anonymGreeting.font
                color: root.roles.anonymGreeting.color
                wrapMode: Text.Wrap
            }

            Item {
                visible: anonym.loyaltyText !== ""
                width: 1
                height: root.loyaltyGap
            }

            DigitHighlightedText {
                objectName: "anonymLoyalty"
                visible: anonym.loyaltyText !== ""
                width: parent.width
                height: implicitHeight
                text: anonym.loyaltyText
                font: root.roles.anonymLoyalty.font
                color: root.roles.anonymGreeting.color
                highlightColor: root.roles.accent.color
                maximumHeight: card.height - 2 * root.paddingV
                               - (greeting.visible ? greeting.height + root.loyaltyGap : 0)
            }
        }

        // A code needs a light quiet zone around it to be read, whatever the card's colour.
        Rectangle {
            id: qr

            readonly property real quietZone: root.s.f(8)
            readonly property real codeSize: root.s.f(168)

            objectName: "anonymQr"
            visible: anonym.qrData !== ""
            anchors.right: parent.right
            anchors.rightMargin: root.paddingH
            anchors.verticalCenter: parent.verticalCenter
            width: codeSize + 2 * quietZone
            height: width
            radius: root.s.f(4)
            color: "white"

            // The code is drawn when it is made: new data makes a new one.
            Repeater {
                model: [anonym.qrData]

                WidgetBarcode {
                    required property string modelData

                    anchors.centerIn: parent
                    content: modelData
                    type: "qr"
                    size: qr.codeSize
                }
            }
        }
    }
}
