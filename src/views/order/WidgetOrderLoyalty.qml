import QtQuick
import GuestScreen

// The promotions tile and, when the order earns bonuses, the bonuses tile.
Row {
    id: root

    property OrderController controller
    readonly property var s: ServiceDisplayScale.scale
    readonly property int tiles: controller.bonusEarnEnabled ? 2 : 1

    visible: controller.loyaltyEnabled
    height: visible ? s.h(90) : 0
    spacing: s.w(10)

    WidgetOrderLoyaltyTile {
        readonly property bool active: root.controller.promotionsApplied > 0

        width: (root.width - root.spacing * (root.tiles - 1)) / root.tiles
        height: root.height
        title: Translations.texts.upper("orderPromotions")
        background: active ? ServiceOrvelDesign.tokens.color("general", "general", "plain1")
                           : ServiceOrvelDesign.tokens.color("basic2", "superdark", "dark1")
        textColor: active ? ServiceOrvelDesign.tokens.color("basic3", "basic3", "basic1")
                          : ServiceOrvelDesign.tokens.color("basic1", "basic1", "basic3")
        value: root.controller.promotionsApplied
        prefix: ""
    }

    WidgetOrderLoyaltyTile {
        readonly property bool active: root.controller.pointsEarned > 0

        visible: root.controller.bonusEarnEnabled
        width: (root.width - root.spacing * (root.tiles - 1)) / root.tiles
        height: root.height
        title: Translations.texts.upper(root.controller.hasClient ? "orderFutureBonuses" : "orderFutureBonusesAnonym")
        background: active ? ServiceOrvelDesign.tokens.color("secondary", "general", "secondary")
                           : ServiceOrvelDesign.tokens.color("basic2", "superdark", "dark1")
        textColor: active ? ServiceOrvelDesign.tokens.configColor(
                                "buttonSecondaryTextColor",
                                // Modern's tile is `secondary` itself: its text takes basic3.
                                ServiceOrvelDesign.tokens.color("basic3", "dark1", "basic3"))
                          : ServiceOrvelDesign.tokens.color("plain1", "plain1", "plain1")
        value: root.controller.pointsEarned
        prefix: root.controller.pointsEarned >= 1 ? "+ " : ""
        animated: true
    }
}
