import QtQuick
import GuestScreen

// The identified client: picture, name and bonus balance, and below them the terminal's
// greeting or the recommendations title. Nothing without a client.
Item {
    id: root

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property real paddingH: s.w(20)
    readonly property real paddingV: s.h(20)

    implicitHeight: client.shown ? s.h(client.cardHeight) : 0

    ClientPanelController {
        id: client
    }

    // The card's height, padding and the gaps around the divider scale with the screen; the
    // small gaps inside the upper row stay as they are.
    Rectangle {
        id: card

        anchors.fill: parent
        visible: client.shown
        radius: root.s.f(10)
        color: root.roles.clientCard.color

        Row {
            id: upperRow

            x: root.paddingH
            y: root.paddingV
            width: root.width - 2 * root.paddingH
            height: Math.max(picture.height, person.implicitHeight, bonus.implicitHeight)

            Item { width: 5; height: 1 }

            WidgetProfileImage {
                id: picture

                anchors.verticalCenter: parent.verticalCenter
                size: Math.round(root.s.f(50))
                surfaceColor: card.color
            }

            Item { width: 20; height: 1 }

            Column {
                id: person

                anchors.verticalCenter: parent.verticalCenter
                width: upperRow.width - 25 - picture.width - (bonusPart.visible ? bonusPart.width : 0)

                Item { width: 1; height: 3 }

                Text {
                    width: parent.width
                    text: Translations.texts.text("profileGreeting")
                    textFormat: Text.PlainText
                    font: root.roles.clientLabel.font
                    color: root.roles.clientLabel.color
                    elide: Text.ElideRight
                }

                Item { width: 1; height: 6 }

                Text {
                    objectName: "clientName"
                    width: parent.width
                    text: client.name
                    textFormat: Text.PlainText
                    font: root.roles.clientName.font
                    color: root.roles.clientName.color
                    // A long name takes a smaller size before it is cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(root.roles.clientName.fontSize * 0.6)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Row {
                id: bonusPart

                objectName: "clientBonus"
                height: parent.height
                visible: client.bonusShown

                Item { width: 30; height: 1 }

                WidgetAppDivider {
                    vertical: true
                    height: parent.height
                }

                Item { width: 30; height: 1 }

                Column {
                    id: bonus

                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(root.s.w(100), bonusLabel.implicitWidth, balance.implicitWidth)

                    Item { width: 1; height: 3 }

                    Text {
                        id: bonusLabel

                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: Translations.texts.text("pluralBonusZero")
                        textFormat: Text.PlainText
                        font: root.roles.clientLabel.font
                        color: root.roles.clientLabel.color
                    }

                    Item { width: 1; height: 6 }

                    Text {
                        id: balance

                        objectName: "clientBalance"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: client.balanceText
                        textFormat: Text.PlainText
                        font: root.roles.clientName.font
                        color: root.roles.clientName.color
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }

        WidgetAppDivider {
            id: messageDivider

            objectName: "clientMessageDivider"
            visible: client.message !== ""
            anchors.top: upperRow.bottom
            anchors.topMargin: root.s.h(20)
            x: root.paddingH
            width: upperRow.width
        }

        Text {
            objectName: "clientMessage"
            visible: client.message !== ""
            anchors.top: messageDivider.bottom
            anchors.topMargin: root.s.h(20)
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.paddingV
            x: root.paddingH
            width: upperRow.width
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: client.message
            textFormat: Text.PlainText
            font: root.roles.clientMessage.font
            color: root.roles.clientMessage.color
            wrapMode: Text.Wrap
            // A long greeting takes a smaller size before it is cut.
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.round(root.roles.clientMessage.fontSize * 0.6)
            elide: Text.ElideRight
        }
    }
}
