pragma ComponentBehavior: Bound

import QtQuick
import GuestScreen

// A carousel page of dishes: one alone and centred; two to four in pairs, the first pair on
// the bottom row, a single row in the upper half.
Item {
    id: root

    // RecommendationCard values.
    property var dishes: []
    property FontSizeGroup group

    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property real gap: s.w(10)
    readonly property real cellWidth: (width - gap) / 2
    readonly property real cellHeight: (height - s.h(10)) / 2
    // The grid card's proportions within the largest cell. Cards stand on whole pixels: a card
    // edge between two pixels shows its picture as a thin line beside the rounded corners.
    readonly property real cardWidth: Math.floor(Math.min(cellWidth, cellHeight * 176 / 225))
    readonly property int rows: Math.ceil(dishes.length / 2)
    // The cards are narrower than their cells: the pairs stand centred on the page, a single
    // card in the left place of its row.
    readonly property real pairsLeft: (width - 2 * cardWidth - gap) / 2

    WidgetRecommendation {
        visible: root.dishes.length === 1
        x: Math.round((root.width - width) / 2)
        y: Math.round((root.height - height) / 2)
        width: Math.floor(Math.min(root.width, root.height * 427 / 548))
        height: Math.round(implicitHeight)
        isSingle: true
        group: root.group
        card: root.dishes.length === 1 ? root.dishes[0] : null
    }

    Repeater {
        model: root.dishes.length > 1 ? root.dishes : []

        WidgetRecommendation {
            required property var modelData
            required property int index
            readonly property int row: Math.floor(index / 2)
            // Rows from the bottom up; one row stands where the upper of two would.
            readonly property int rowFromTop: root.rows === 1 ? 0 : root.rows - 1 - row

            x: Math.round(root.pairsLeft + (index % 2) * (root.cardWidth + root.gap))
            y: Math.round(rowFromTop * (root.cellHeight + root.s.h(10)) + (root.cellHeight - height))
            width: root.cardWidth
            height: Math.round(implicitHeight)
            group: root.group
            card: modelData
        }
    }
}
