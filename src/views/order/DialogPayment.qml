import QtQuick
import GuestScreen

// The payment overlay: waiting for the payment, then thanks and the earned points.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designTextStyle titleStyle: ServiceOrvelDesign.roles.paymentTitle
    readonly property designTextStyle messageStyle: ServiceOrvelDesign.roles.paymentMessage

    PaymentDialogController {
        id: payment
    }

    Rectangle {
        anchors.fill: parent
        color: ServiceOrvelDesign.roles.scrim.color
    }

    // Swallows taps so the order below does not react while paying.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: card

        readonly property real padding: root.s.f(30)
        readonly property real innerWidth: Math.min(root.width * 0.8 - 2 * padding,
                                                    Math.max(root.s.f(350) - 2 * padding,
                                                             title.implicitWidth, message.implicitWidth))

        anchors.centerIn: parent
        width: innerWidth + 2 * padding
        height: content.height + 2 * padding
        radius: root.s.f(20)
        color: ServiceOrvelDesign.roles.paymentCard.color

        Column {
            id: content

            x: card.padding
            y: card.padding
            width: card.innerWidth

            Text {
                id: title

                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Translations.texts.upper(payment.paid ? "dialogPaymentSuccessTitle" : "dialogPaymentTitle")
                font: root.titleStyle.font
                color: root.titleStyle.color
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Item { width: 1; height: root.s.h(payment.bonusShown ? 18 : 10) }

            Column {
                width: parent.width
                height: Math.max(root.s.h(70), implicitHeight)

                Text {
                    id: message

                    textFormat: Text.PlainText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: payment.message
                    font: root.messageStyle.font
                    color: root.messageStyle.color
                    wrapMode: Text.Wrap
                }

                Row {
                    visible: payment.bonusShown
                    anchors.horizontalCenter: parent.horizontalCenter

                    // The larger "+N" sets the line; the word sits on its baseline, so neither
                    // reaches into the message above.
                    Text {
                        id: points

                        textFormat: Text.PlainText
                        text: payment.pointsText
                        font.family: root.messageStyle.font.family
                        font.weight: root.messageStyle.font.weight
                        font.pixelSize: Math.round(root.messageStyle.fontSize * 24 / 20)
                        color: ServiceOrvelDesign.roles.paymentPoints.color
                    }

                    Text {
                        id: bonusWord

                        anchors.baseline: points.baseline
                        textFormat: Text.PlainText
                        text: " " + payment.bonusWord
                        font: root.messageStyle.font
                        color: root.messageStyle.color
                    }
                }
            }

            Item { width: 1; height: root.s.h(payment.bonusShown ? 26 : 40) }

            TintedSvg {
                objectName: "paymentDone"
                visible: payment.paid
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.s.f(50)
                height: width
                source: ServiceAssets.assetUrl("assets/icons/promo_done.svg")
                color: ServiceOrvelDesign.roles.paymentDone.color
            }

            WidgetAppProgressIndicator {
                objectName: "paymentProgress"
                visible: !payment.paid
                anchors.horizontalCenter: parent.horizontalCenter
                width: implicitWidth
                height: root.s.h(50)
            }

            Item { width: 1; height: root.s.h(40) }
        }
    }
}
