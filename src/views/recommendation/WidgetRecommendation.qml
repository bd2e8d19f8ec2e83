import QtQuick
import GuestScreen

// One recommended dish: its photo on a card whose colour the dish-image service takes from
// the photo (the style's colour until it knows one), the name in the size shared by every dish
// name of the carousel, the size and the price. The card is designed 176 wide: `u` is one unit.
Item {
    id: root

    // A RecommendationCard.
    property var card
    property bool isSingle: false
    property FontSizeGroup group

    readonly property real ratio: isSingle ? 427 / 548 : 176 / 225
    readonly property real u: width / 176
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property string imageUrl: card ? card.imageUrl : ""
    readonly property real padding: isSingle ? 40 : 16 * u
    readonly property bool onPhoto: ServiceOrvelDesign.tokens.configText("backgroundDish", "") !== ""
    readonly property real textSize: 12 * u

    implicitHeight: width / ratio

    // A text's colour that reads on whatever colour the photo gave the card.
    function ink(wanted: color): color {
        return dishColor.readable(wanted, background.color, root.roles.dishInkBasic1.color,
                                  root.roles.dishInkBasic3.color)
    }

    DishColor {
        id: dishColor

        url: root.imageUrl
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: ServiceOrvelDesign.tokens.configNumber("roundedCard", 15)
        color: dishColor.known ? dishColor.color : root.roles.dishCard.color
    }

    Item {
        id: pictureArea

        width: parent.width
        height: 135 * root.u
        clip: true

        WidgetCachedImage {
            id: photo

            anchors.fill: parent
            visible: root.imageUrl !== ""
            dish: true
            url: root.imageUrl
            fillMode: ServiceOrvelDesign.tokens.configText("productImageShape", "") === "rectangle"
                      ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        }

        WidgetShimmerPlaceholder {
            anchors.fill: parent
            visible: root.imageUrl !== "" && !photo.ready && !photo.failed
        }

        WidgetDishPlaceholder {
            anchors.centerIn: parent
            width: root.width
            height: parent.height
            visible: root.imageUrl === "" || photo.failed
        }
    }

    // The photo stands on the card's rounded top corners.
    WidgetRoundedCorners {
        anchors.fill: parent
        radius: background.radius
        color: ServiceOrvelDesign.roles.homeSidePanel.color
    }

    Item {
        id: details

        x: root.padding
        y: pictureArea.height + root.padding
        width: root.width - 2 * root.padding
        height: root.height - y - root.padding - (root.isSingle ? 14 : 0)

        Text {
            id: dishName
            objectName: "dishName"

            readonly property font baseFont: root.roles.dishName.font

            width: parent.width
            height: Math.max(0, parent.height - 10 - priceRow.height)
            textFormat: Text.PlainText
            text: root.card ? root.card.name : ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 7 / 6
            font.family: baseFont.family
            font.weight: 600
            font.pixelSize: root.group ? root.group.size : 10
            color: root.ink(root.roles.dishName.color)

            function reportFit() {
                if (root.group && width > 0 && height > 0)
                    root.group.report(dishName, Math.min(Math.round(root.textSize),
                        root.group.fit(text, Qt.font({ family: baseFont.family, weight: 600 }),
                                       width, height, 2, 7 / 6)))
            }
            onTextChanged: reportFit()
            onWidthChanged: reportFit()
            onHeightChanged: reportFit()
            onBaseFontChanged: reportFit()
        }

        Item {
            id: priceRow

            y: parent.height - height
            width: parent.width
            height: Math.max(sizeText.implicitHeight, price.implicitHeight)

            Text {
                id: sizeText

                width: Math.min(implicitWidth, parent.width - price.width - currency.width - 5)
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.card ? root.card.sizeText : ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: root.roles.dishSize.font.family
                font.weight: ServiceOrvelDesign.isBasic ? 600 : root.roles.dishSize.font.weight
                font.pixelSize: Math.max(1, root.textSize)
                color: root.ink(root.roles.dishSize.color)
            }

            Text {
                id: price

                anchors.right: currency.left
                textFormat: Text.PlainText
                text: root.card ? root.card.priceText : ""
                font.family: root.roles.dishPrice.font.family
                font.weight: ServiceOrvelDesign.isBasic ? 600 : root.roles.dishPrice.font.weight
                font.pixelSize: Math.max(1, root.textSize)
                color: root.ink(root.onPhoto ? root.roles.dishPriceOnPhoto.color
                                             : ServiceOrvelDesign.tokens.configColor(
                                                   "productListPriceTextColor", root.roles.dishPrice.color))
            }

            Text {
                id: currency

                anchors.right: parent.right
                textFormat: Text.PlainText
                text: root.card ? root.card.currencyText : ""
                font: price.font
                color: root.ink(root.onPhoto ? root.roles.dishCurrencyOnPhoto.color
                                             : root.roles.dishCurrency.color)
            }
        }
    }
}
