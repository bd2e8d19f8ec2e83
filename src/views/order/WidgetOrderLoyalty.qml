import QtQuick
import GuestScreen

// The promotions tile and, when the order earns bonuses, the bonuses tile.
Row {
    id: root

    property OrderController controller
    readonly property displayScale s: ServiceDisplayScale.scale
    readonly property designRoles roles: ServiceOrvelDesign.roles
    readonly property int tiles: controller.bonusEarnEnabled ? 2 : 1

    visible: controller.loyaltyEnabled
    height: visible ? s.h(90) : 0
    spacing: s.w(10)

    WidgetOrderLoyaltyTile {
        readonly property bool active: root.controller.promotionsApplied > 0

        width: (root.width - root.spacing * (root.tiles - 1)) / root.tiles
        height: root.height
        title: Translations.texts.upper("orderPromotions")
        background: active ? root.roles.loyaltyPromotionsActive.color : root.roles.loyaltyTileInactive.color
        textColor: active ? root.roles.loyaltyPromotionsActiveText.color
                          : root.roles.loyaltyPromotionsInactiveText.color
        value: root.controller.promotionsApplied
        prefix: ""
    }

    WidgetOrderLoyaltyTile {
        readonly property bool active: root.controller.pointsEarned > 0

        visible: root.controller.bonusEarnEnabled
        width: (root.width - root.spacing * (root.tiles - 1)) / root.tiles
        height: root.height
        title: Translations.texts.upper(root.controller.hasClient ? "orderFutureBonuses" : "orderFutureBonusesAnonym")
        background: active ? root.roles.loyaltyBonusesActive.color : root.roles.loyaltyTileInactive.color
        textColor: active ? root.roles.loyaltyBonusesActiveText.color
                          : root.roles.loyaltyBonusesInactiveText.color
        value: root.controller.pointsEarned
        prefix: root.controller.pointsEarned >= 1 ? "+ " : ""
        animated: true
    }
}
