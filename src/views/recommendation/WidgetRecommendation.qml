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
    readonly property bool onPhoto: roles.dishOnPhoto
    readonly property real textSize: 12 * u
    readonly property real lineHeight: 7 / 6
    // The variable-font axes of the dish texts: the name always, the price row where the
    // style asks for them.
    readonly property int fontWeight: 600
    readonly property int fontWidth: 80

    function rowFont(style: designTextStyle): font {
        return roles.dishRowFixedAxes ? style.fontAt(textSize, fontWeight, fontWidth)
                                      : style.fontAt(textSize)
    }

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
        radius: root.roles.dishCardRadius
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
            // A "rectangle" photo is as wide as the card; any other covers the area.
            fitWidth: root.roles.dishPhotoFitsWidth
            fillMode: Image.PreserveAspectCrop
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

            readonly property designTextStyle style: root.roles.dishName

            width: parent.width
            height: Math.max(0, parent.height - 10 - priceRow.height)
            textFormat: Text.PlainText
            text: root.card ? root.card.name : ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: root.lineHeight
            font: style.fontAt(root.group ? root.group.size : 10, root.fontWeight, root.fontWidth)
            color: root.ink(style.color)

            function reportFit() {
                if (root.group && width > 0 && height > 0)
                    root.group.report(dishName, Math.min(Math.round(root.textSize),
                        root.group.fit(text, style.fontAt(10, root.fontWeight, root.fontWidth),
                                       width, height, 2, root.lineHeight)))
            }
            onTextChanged: reportFit()
            onWidthChanged: reportFit()
            onHeightChanged: reportFit()
            onStyleChanged: reportFit()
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
                lineHeight: root.lineHeight
                font: root.rowFont(root.roles.dishSize)
                color: root.ink(root.roles.dishSize.color)
            }

            Text {
                id: price

                anchors.right: currency.left
                textFormat: Text.PlainText
                text: root.card ? root.card.priceText : ""
                objectName: "dishPrice"
                lineHeight: root.lineHeight
                font: root.rowFont(root.roles.dishPrice)
                color: root.ink(root.onPhoto ? root.roles.dishPriceOnPhoto.color
                                             : root.roles.dishPrice.color)
            }

            Text {
                id: currency

                anchors.right: parent.right
                textFormat: Text.PlainText
                text: root.card ? root.card.currencyText : ""
                lineHeight: root.lineHeight
                font: price.font
                color: root.ink(root.onPhoto ? root.roles.dishCurrencyOnPhoto.color
                                             : root.roles.dishCurrency.color)
            }
        }
    }
}
