/*
 * Describes a whole app design as one flat record of optional values, built from a single macro
 * list. fromJson reads each listed key into its member, and toJson writes the members back in the
 * same order, so a key missing from the list is lost on a round trip. The style records for basic,
 * classic and modern sit side by side here; the preset text says which one is meant, but nothing
 * in this class merges or selects them. The getters at the end interpret raw values and supply the
 * fallbacks, so callers should prefer them to the bare members.
 */
#pragma once

#include <optional>
#include <vector>

#include "button_bar_setting.h"
#include "color_styles.h"
#include "color_theme.h"
#include "design_config_basic_optional.h"
#include "design_config_classic_optional.h"
#include "design_config_modern_optional.h"
#include "design_config_questionnaire.h"
#include "design_json.h"
#include "font_styles.h"
#include "maps_config.h"
#include "support/json/json_serializable_model.h"
#include "tap_bar_setting.h"
#include "time_interval.h"

// The getter getProductImageShape answers rectangle only for the exact text "rectangle"; a missing
// value, "Rectangle" or any other text gives square. Note that rectangle comes first and so has
// the value 0: a zero-initialised ProductImageShape is a rectangle, not the square fallback. Take
// the shape from the getter instead of relying on a default-made value. A new shape needs its own
// text comparison in the getter, or it will be reported as square.
enum class ProductImageShape { rectangle, square };

// Every key of the design configuration, in field order: type, member, JSON key. Keys this
// system never reads are still kept, because the design is computed by merging JSON maps.
#define DESIGN_CONFIG_FIELDS(X)                                                                    \
    X(QString, activeOrder, "active_order")                                                        \
    X(QString, alarmEfood, "alarm_efood")                                                          \
    X(QString, androidNotificationIcon, "android_notification_icon")                               \
    X(QString, appMetricaAppId, "app_metrica_app_id")                                              \
    X(QString, appMetricaKey, "app_metrica_key")                                                   \
    X(Json, appleTracking, "apple_tracking")                                                       \
    X(QString, avatarPlaceholderFemale, "avatar_placeholder_female")                               \
    X(QString, avatarPlaceholderMale, "avatar_placeholder_male")                                   \
    X(QString, avatarPlaceholderNeutral, "avatar_placeholder_neutral")                             \
    X(QString, backgroundDish, "background_dish")                                                  \
    X(QString, backgroundImage, "background_image")                                                \
    X(DesignColor, bannerLabelTextColor, "banner_label_text_color")                                \
    X(QString, brandCoverPlaceholder, "brand_cover_placeholder")                                   \
    X(ButtonBarSettings, buttonBarSettings, "button_bar_settings")                                 \
    X(double, buttonBorderRadius, "button_border_radius")                                          \
    X(DesignColor, buttonPrimaryTextColor, "button_primary_text_color")                            \
    X(DesignColor, buttonSecondaryTextColor, "button_secondary_text_color")                        \
    X(Json, caps, "caps")                                                                          \
    X(Json, catalogCartButtonEnabled, "catalog_cart_button_enabled")                               \
    X(CategorySchedule, categorySchedule, "category_schedule")                                     \
    X(QString, clickHouseUserName, "click_house_user_name")                                        \
    X(QString, clickHousePassword, "click_house_password")                                         \
    X(QString, codeType, "code_type")                                                              \
    X(Json, collapseModifierList, "collapse_modifier_list")                                        \
    X(ColorStyles, colorStyles, "color_styles")                                                    \
    X(ColorTheme, colorTheme, "color_theme")                                                       \
    X(Json, confirmationLoyaltyStatus, "confirmation_loyalty_status")                              \
    X(DesignConfigBasicOptional, designConfigBasic, "design_config_basic")                         \
    X(DesignConfigClassicOptional, designConfigClassic, "design_config_classic")                   \
    X(DesignConfigModernOptional, designConfigModern, "design_config_modern")                      \
    X(QString, dishPlaceholder, "dish_placeholder")                                                \
    X(QString, displayMode, "display_mode")                                                        \
    X(Json, emailVisibility, "email_visibility")                                                   \
    X(QString, favoriteIconActive, "favorite_icon_active")                                         \
    X(QString, favoriteIconDisable, "favorite_icon_disable")                                       \
    X(FontStyles, fontStyles, "font_styles")                                                       \
    X(QString, headerLogo, "header_logo")                                                          \
    X(DesignColor, heartIconColor, "heart_icon_color")                                             \
    X(Json, hideAddButtonInProductCard, "hide_add_button_in_product_card")                         \
    X(QString, homescreenMap, "homescreen_map")                                                    \
    X(QString, ipadIos, "ipad_ios")                                                                \
    X(QString, itcTeamId, "itc_team_id")                                                           \
    X(DesignColor, level1, "level_1")                                                              \
    X(DesignColor, level2, "level_2")                                                              \
    X(DesignColor, level3, "level_3")                                                              \
    X(DesignColor, level4, "level_4")                                                              \
    X(QString, loyaltySystem, "loyalty_system")                                                    \
    X(Json, nearestTime, "nearest_time")                                                           \
    X(QString, mapStyle, "map_style")                                                              \
    X(MapsConfig, maps, "maps")                                                                    \
    X(Json, menuPriceProductOnly, "menu_price_product_only")                                       \
    X(QString, multibrandStartScreen, "multibrand_start_screen")                                   \
    X(Json, mychoice, "mychoice")                                                                  \
    X(Onboarding, onboarding, "onboarding")                                                        \
    X(QString, preloaderFile, "preloader_file")                                                    \
    X(DesignColor, preloaderTone, "preloader_tone")                                                \
    X(QString, preset, "preset")                                                                   \
    X(QString, productCardBorders, "product_card_borders")                                         \
    X(QString, productImageShape, "product_image_shape")                                           \
    X(DesignColor, productListPriceTextColor, "product_list_price_text_color")                     \
    X(QString, promotionBannerPlaceholder, "promotion_banner_placeholder")                         \
    X(DesignConfigQuestionnaire, questionnaire, "questionnaire")                                   \
    X(Json, restaurantForDeliveryShow, "restaurant_for_delivery_show")                             \
    X(double, roundedCard, "rounded_card")                                                         \
    X(double, roundedCardMargin, "rounded_card_margin")                                            \
    X(TextList, serviceProducts, "service_products")                                               \
    X(QString, spentPointsType, "spent_points_type")                                               \
    X(QString, spicesDishImage, "spices_dish_image")                                               \
    X(QString, splashScreenBackground, "splash_screen_background")                                 \
    X(QString, splashScreenBackgroundVideo, "splash_screen_background_video")                      \
    X(QString, splashScreenLogo, "splash_screen_logo")                                             \
    X(Json, splashScreenPreloader, "splash_screen_preloader")                                      \
    X(QString, splashScreenSurfaceColor, "splash_screen_surface_color")                            \
    X(QString, stampsDoneIcon, "stamps_done_icon")                                                 \
    X(QString, stopList, "stop-list")                                                              \
    X(TapBarSettings, tapbarSettings, "tapbar_settings")                                           \
    X(DesignColor, tabActiveTextColor, "tab_active_text_color")                                    \
    X(DesignColor, tabBarIconActiveColor, "tab_bar_icon_active_color")                             \
    X(QString, teamId, "team_id")                                                                  \
    X(QString, timeChangingControl, "time_changing_control")

// The look of every screen: the style ("preset"), the colour theme, the three style records
// and brand images and colours. All keys optional; `toJson` writes only the keys that are set.
class DesignConfig : public JsonSerializableModel
{
public:
    using Json = DesignJson::Json;
    using ButtonBarSettings = std::vector<ButtonBarSetting>;
    using CategorySchedule = DesignJson::OrderedMap<TimeInterval>;
    using Onboarding = DesignJson::OrderedMap<std::vector<QString>>;
    using TextList = std::vector<QString>;
    using TapBarSettings = std::vector<TapBarSetting>;

// Turns each list entry into one optional member; the key plays no part here. For example
// X(double, roundedCard, "rounded_card") becomes an optional double named roundedCard. The type
// names in the list, such as Json, TextList or CategorySchedule, are the aliases declared above,
// so those must stay before this expansion. A type written with a bare comma between template
// arguments would be split into two macro arguments, so such a type needs an alias as well. The
// macro is undefined right after use because color_styles.h defines the same name with two
// parameters instead of three.
#define GS_DECLARE_FIELD(type, member, key) std::optional<type> member;
    // Members typed Json hold the value just as it was read, without settling on a type: caps may
    // be a boolean, a number or a text, and asBool sorts that out when it is asked for. The other
    // members are converted while reading. Each member is empty in a new record, and empty differs
    // from a set but blank text. The list order is both the order of the members and the order of
    // the keys in the output. Key and member names need not match: stopList is stored under
    // "stop-list".
    DESIGN_CONFIG_FIELDS(GS_DECLARE_FIELD)
#undef GS_DECLARE_FIELD

    static DesignConfig fromJson(const nlohmann::ordered_json &json);
    // An unset member leaves its key out instead of writing null, which keeps "not given" apart
    // from a given value when designs are merged as JSON maps. A new DesignConfig therefore gives
    // {}, and one with only roundedCard set to 8 gives an object with the single key
    // "rounded_card".
    nlohmann::ordered_json toJson() const override;

    // "preset" exactly "basic" / "classic" / "modern" (case-sensitive).
    bool isBasic() const;
    // At most one of the three checks is true, as they compare the same text with different words.
    // A preset of "Classic" satisfies none of them.
    bool isClassic() const;
    // All three can be false, when the preset is unset or unknown, so code that branches on them
    // needs an answer for that case as well; "not basic and not classic" does not prove modern.
    bool isModern() const;
    // Capitals unless "caps" reads as the flag false.
    bool isDefaultUpperCase() const;
    // Always gives a shape, so callers need not test the optional text themselves. The comparison
    // is made on each call and nothing is cached, so a change to productImageShape shows at once.
    ProductImageShape getProductImageShape() const;
};

// The keys of the three style records, basic, classic and modern.
inline constexpr const char *kDesignStyleKeys[] = {"design_config_basic", "design_config_classic",
                                                   "design_config_modern"};
