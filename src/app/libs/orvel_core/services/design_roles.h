#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "app/libs/orvel_core/models/design_config.h"
#include "app/services/display_scale.h"
#include "design_role.h"
#include "design_text_style.h"

// Every design role of the views, each defined here once: its name, the text style of each
// style (basic, classic, modern) or `none`, and its colour in each style or `none`;
// `themed(light, dark)` names a member per colour theme; `sizedText` gives the size a text
// takes when its style has none (else the text styles' default).
//
// Every text role stands out from the colour it is drawn on by a contrast of 3:1 at least, 1.5:1
// for what is subdued on purpose (a zero value, an inactive tile); the unit tests hold every
// style and theme to it. Where a style's own member would miss that, the nearest member that
// meets it is taken: the classic zero values (`basic3`, the column itself) take `dark1`; the
// classic discount, points and total on the dark column, and the modern "+N" points on the dark
// card, take `general` instead of `secondary`, which is as dark as what lies under them; the
// basic discount takes `generalV2` on the light column, where `green` is too pale; the modern
// order summary on the light `general` column is drawn in `basic3` and `plain1`, where
// `basic1`, `secondary` and `tertiary` are as light as the column; inactive tiles whose text
// would be lighter than their pale tile take `dark1`; active bonus tiles take the darkest text
// where `basic3` or `dark1` is as bright as the tile; the modern bonuses tile is `secondary`
// itself, so its text takes `basic3`. The classic style draws no border around the slider dots.
//
// The client and anonymous panels lie on a `plain1` card; in the classic and modern styles the
// card's own colour would be their message colour, and in the modern style `basic3` is as dark
// (light theme) or as light (dark theme) as the card, so their texts take `basic1` there.
//
// Promotion chips: the classic and modern label texts take the design's "banner label" colour
// when it has one; the modern first label is drawn in `general`. The classic first chip is
// `general` itself in the dark theme, as light as `basic2`: its text takes `basic3` there. The
// modern labels are framed, not filled, and stand on the promotion's picture, which may have any
// colour behind them: they are filled with the card colour `plain1`, on which both label colours
// read in either theme. The tone roles only serve the
// classic card. Dish prices take other colours on a design with a dish picture behind them
// (`...OnPhoto`). A dish card takes its photo's colour, known only at run time: a card text
// that would not stand out from it takes `basic1` or `basic3`, the style's lightest and darkest
// text colours (`dishInk...`), whichever stands out more.
//
// The modern style draws its icons, its dividers, its PIN error and the veil over a disabled
// button in fixed colours of its own, its page counter bold on a single line height and its
// payment title in the title's family and size at weight 800. The scrim dims what lies under
// it by 204/255 in the classic style and by 102/255 in the others; only the classic style fills
// the page dots but the current one, at 102/255. Where the design configuration sets one of its
// own text colours, it takes over: the button text ("button_primary_text_color"), the earned
// points on the active bonuses tile ("button_secondary_text_color"), the dish price
// ("product_list_price_text_color") and the promotion labels ("banner_label_text_color": every
// classic chip, the modern labels after the first).
// clang-format off
#define GS_DESIGN_ROLES(ROLE)                                                                      \
    ROLE(accent, none, color("general", "general", "general"))                                     \
    ROLE(scrim, none, color("plain2", "superdark", "plain1"))                                      \
    ROLE(homePage, none, color("plain1", "basic3", "general"))                                     \
    ROLE(homeSidePanel, none, color("basic1", "basic1", "basic1"))                                 \
    ROLE(clientCard, none, color("plain1", "plain1", "plain1"))                                    \
    ROLE(clientLabel, text("small", "small", "small"), color("basic3", "basic1", "basic1"))        \
    ROLE(clientName, text("name", "name", "name"), color("basic3", "basic1", "basic1"))            \
    ROLE(clientMessage, text("medium", "medium", "medium"), color("plain2", "basic1", "basic1"))   \
    ROLE(anonymGreeting, text("medium", "medium", "medium"), color("plain2", "basic1", "basic1"))  \
    ROLE(anonymLoyalty, text("name", "name", "name"), color("plain2", "basic1", "basic1"))         \
    ROLE(profilePlaceholder, none, color("basic1", "basic1", "basic1"))                            \
    ROLE(orderTitle, text("name", "name", "name"), color("basic3", "basic3", "basic3"))            \
    ROLE(orderStaffIcon, none, color("basic1", "basic1", "basic1"))                                \
    ROLE(orderItemName, text("small2", "small2", "small2"), color("basic3", "basic1", "basic3"))   \
    ROLE(orderItemPrice, text("gSmall2", "small2", "small2"), color("basic3", "basic1", "basic3")) \
    ROLE(orderModifierCost, text("gSmall2", "small2", "small2"), color("dark1", "dark1", "dark1")) \
    ROLE(orderModifierSurcharge, text("gSmall2", "small2", "small2"),                              \
         color("dark1", themed("secondary", "tertiary"), themed("plain1", "tertiary")))            \
    ROLE(orderModifiersTitle, text("gSmall2", "small", "small"),                                   \
         color("dark1", "dark1", "basic3"))                                                        \
    ROLE(orderModifiersLine, none, color("basic2", "secondary", "basic3"))                         \
    ROLE(orderDivider, none, color("basic2", "secondary", themed("basic3", "basic1")))             \
    ROLE(orderSummaryLabel, text("small2", "small2", "small2"),                                    \
         color("plain2", "basic1", "basic3"))                                                      \
    ROLE(orderSummarySum, text("small2", "small2", "small2"), color("basic3", "basic1", "basic3")) \
    ROLE(orderSummaryPositive, none,                                                               \
         color(themed("generalV2", "green"), themed("secondary", "general"),                       \
               themed("plain1", "basic3")))                                                        \
    ROLE(orderSummaryZero, none,                                                                   \
         color(themed("dark1", "basic2"), "dark1", themed("basic2", "basic3")))                    \
    ROLE(orderSummaryTotalLabel, text("medium", "medium", "medium"),                               \
         color("plain2", "basic1", "basic3"))                                                      \
    ROLE(orderSummaryTotal, text("basic", "basic", "basic"),                                       \
         color("plain2", themed("secondary", "general"), themed("plain1", "basic3")))              \
    ROLE(loyaltyTileTitle, text("small2", "small2", "small2"), none)                               \
    ROLE(loyaltyTileNumber, text("basic", "title", "basic"), none)                                 \
    ROLE(loyaltyTileInactive, none, color("basic2", "superdark", "dark1"))                         \
    ROLE(loyaltyPromotionsActive, none, color("general", "general", "plain1"))                     \
    ROLE(loyaltyPromotionsActiveText, none, color("basic3", "basic3", "basic1"))                   \
    ROLE(loyaltyPromotionsInactiveText, none,                                                      \
         color(themed("dark1", "basic1"), "basic1", themed("basic2", "basic3")))                   \
    ROLE(loyaltyBonusesActive, none, color("secondary", "general", "secondary"))                   \
    ROLE(loyaltyBonusesActiveText, none,                                                           \
         color(themed("basic3", "plain1"), themed("basic1", "basic3"), "basic3"))                  \
    ROLE(loyaltyBonusesInactiveText, none,                                                         \
         color(themed("dark1", "plain1"), themed("dark1", "plain1"), "plain1"))                    \
    ROLE(paymentCard, none, color("plain1", "basic3", themed("basic3", "basic1")))                 \
    ROLE(paymentTitle, text("name", "name", "name"),                                               \
         color("basic3", "basic2", themed("basic1", "basic3")))                                    \
    ROLE(paymentMessage, text("medium", "medium", "medium"),                                       \
         color("basic3", "basic2", themed("basic1", "basic3")))                                    \
    ROLE(paymentPoints, none, color("general", "general", themed("general", "secondary")))         \
    ROLE(paymentDone, none, color("success", "success", "success"))                                \
    ROLE(dialogPanel, none, color("plain1", "basic3", "basic1"))                                   \
    ROLE(dialogTitle, text("medium", "medium", "medium"), color("plain2", "basic1", "basic3"))     \
    ROLE(dialogText, text("small2", "small2", "small2"), color("plain2", "basic1", "basic3"))      \
    ROLE(errorText, text("small2", "small2", "small2"), color("error", "error", "error"))          \
    ROLE(alertBadge, text("small2", "small2", "small2"), color("basic1", "basic3", "basic3"))      \
    ROLE(pinError, text("small", "small", "small"), color("error", "error", "#FFDC60"))            \
    ROLE(pinDigit, text("basic", "basic", "basic"), color("plain2", "basic1", "basic3"))           \
    ROLE(controlAccent, none, color("general", "general", "secondary"))                            \
    ROLE(buttonLabel, text("medium", "small2", "medium"), color("basic1", "basic3", "basic3"))     \
    ROLE(buttonLabelDisabled, none, color("basic2", "basic3", "basic3"))                           \
    ROLE(buttonDisabled, none, color("basic1", "secondary", "dark1"))                              \
    ROLE(buttonDisabledVeil, none, color("#00000000", "#00000000", "#1A000000"))                   \
    ROLE(icon, none, color("plain2", "basic1", "#202020"))                                         \
    ROLE(debugIcon, none, color("#000000", "#FFFFFF", "#FFFFFF"))                                  \
    ROLE(divider, none, color("basic2", "basic2", "basic2"))                                       \
    ROLE(appDivider, none, color("basic2", "basic2", "#D0D0D0"))                                   \
    ROLE(appDividerAlternative, none, color("basic2", "basic2", "#202020"))                        \
    ROLE(fieldLine, none, color("basic2", "basic2", "basic3"))                                     \
    ROLE(fieldText, text("medium", "medium", "medium"), color("plain2", "basic1", "basic3"))       \
    ROLE(fieldHint, text("medium", "medium", "medium"), color("dark1", "dark1", "basic2"))         \
    ROLE(shimmer, none, color("basic2", "basic2", "basic2"))                                       \
    ROLE(promoName, sizedText("basic", "title", "basic", 60),                                      \
         color(themed("plain1", "basic3"), themed("basic3", "basic2"), "secondary"))               \
    ROLE(promoCard, none, color("plain1", "plain1", "plain1"))                                     \
    ROLE(promoChipFirst, none, color("general", "general", "plain1"))                              \
    ROLE(promoChipOther, none, color("basic3", "basic3", "plain1"))                                \
    ROLE(promoChipFirstText, text("small", "small", "small2"),                                     \
         color("basic1", themed("basic2", "basic3"), "general"))                                   \
    ROLE(promoChipOtherText, text("small", "small", "small2"),                                     \
         color("basic1", "basic2", "secondary"))                                                   \
    ROLE(promoLabelBorderFirst, none, color("general", "general", "general"))                      \
    ROLE(promoLabelBorderOther, none, color("secondary", "secondary", "secondary"))                \
    ROLE(promoToneBase, none, color("basic1", themed("basic1", "plain1"), "basic1"))               \
    ROLE(promoToneGradient, none, color("basic1", themed("basic1", "basic3"), "basic1"))           \
    ROLE(promoFrame, none, color("secondary", "secondary", "basic2"))                              \
    ROLE(dishCard, none, color("plain1", "plain1", "plain1"))                                      \
    ROLE(dishName, text("small", "small", "small"),                                                \
         color("basic3", "basic2", themed("basic1", "basic3")))                                    \
    ROLE(dishSize, text("small", "small", "small"), color("dark1", "dark1", "basic2"))             \
    ROLE(dishPrice, text("small", "small", "small"),                                               \
         color("general", "general", themed("secondary", "basic3")))                               \
    ROLE(dishCurrency, none, color("dark1", "dark1", "basic2"))                                    \
    ROLE(dishPriceOnPhoto, none, color("basic3", "general", themed("secondary", "basic3")))        \
    ROLE(dishCurrencyOnPhoto, none, color("basic3", "dark1", "basic2"))                            \
    ROLE(dishInkBasic1, none, color("basic1", "basic1", "basic1"))                                 \
    ROLE(dishInkBasic3, none, color("basic3", "basic3", "basic3"))                                 \
    ROLE(sliderBackground, none,                                                                   \
         color(themed("basic3", "basic1"), "basic3", themed("plain1", "basic1")))                  \
    ROLE(sliderCounter, text(themed("small", "small2"), "small", "small2"),                        \
         color(themed("plain1", "light"), "basic1", themed("basic1", "basic3")))                   \
    ROLE(sliderDotCurrent, none, color("secondary", "general", "secondary"))                       \
    ROLE(sliderDotOther, none, color("basic2", "basic2", "basic2"))                                \
    ROLE(sliderDotBorder, none,                                                                    \
         color(themed("secondary", "light"), "secondary", themed("basic2", "basic3")))
// clang-format on

// The design configuration's own values the views read, and the few sizes that differ by style,
// each with its one fallback (see `DesignRoles::Constants`). The two card radii are not the same
// value: the promotion card scales the design's "rounded_card" (16 when unset) with the fonts
// and has none in the modern style, while a dish card takes it unscaled (15 when unset).
// clang-format off
#define GS_DESIGN_CONSTANTS(CONSTANT)                                                              \
    CONSTANT(QColor, dialogBarrier)                                                                \
    CONSTANT(qreal, promoCardRadius)                                                               \
    CONSTANT(qreal, dishCardRadius)                                                                \
    CONSTANT(qreal, buttonRadius)                                                                  \
    CONSTANT(bool, dishOnPhoto)                                                                    \
    CONSTANT(bool, dishPhotoFitsWidth)                                                             \
    CONSTANT(QString, promoPlaceholder)                                                            \
    CONSTANT(QString, dishPlaceholder)                                                             \
    CONSTANT(QString, preloaderFile)                                                               \
    CONSTANT(qreal, promoBarInset)                                                                 \
    CONSTANT(qreal, promoIndicatorBottom)                                                          \
    CONSTANT(bool, progressDotsRound)                                                              \
    CONSTANT(bool, dishRowFixedAxes)                                                               \
    CONSTANT(qreal, orderModifiersLineWidth)                                                       \
    CONSTANT(qreal, sliderOtherDotSize)                                                            \
    CONSTANT(qreal, sliderDotsRadius)                                                              \
    CONSTANT(qreal, sliderDotBorderWidth)                                                          \
    CONSTANT(QColor, alertBadgeBorder)                                                             \
    CONSTANT(bool, alertErrorAboveTitle)                                                           \
    CONSTANT(QColor, debugBadge)
// clang-format on

// The design roles resolved in the active style and colour theme, and the design constants, as
// QML reads them by name (`ServiceOrvelDesign.roles.orderTitle.font`,
// `ServiceOrvelDesign.roles.buttonRadius`). Bindings that read them are re-evaluated on every
// design or scale change.
class DesignRoles
{
    Q_GADGET
#define GS_DESIGN_ROLE_PROPERTY(name, text, color)                                                 \
    Q_PROPERTY(DesignTextStyle name READ name CONSTANT)
    GS_DESIGN_ROLES(GS_DESIGN_ROLE_PROPERTY)
#undef GS_DESIGN_ROLE_PROPERTY
#define GS_DESIGN_CONSTANT_PROPERTY(type, name) Q_PROPERTY(type name READ name CONSTANT)
    GS_DESIGN_CONSTANTS(GS_DESIGN_CONSTANT_PROPERTY)
#undef GS_DESIGN_CONSTANT_PROPERTY

public:
    struct Constants
    {
        // The design's "preloader_tone", else the scrim.
        QColor dialogBarrier;
        // Scaled with the fonts; none in the modern style.
        qreal promoCardRadius = 0;
        // Unscaled.
        qreal dishCardRadius = 0;
        // The design's "button_border_radius" unscaled, else 8 scaled with the height.
        qreal buttonRadius = 0;
        // The design names a "background_dish".
        bool dishOnPhoto = false;
        // A "rectangle" dish photo is as wide as its card.
        bool dishPhotoFitsWidth = false;
        // The pictures the design names instead of the packaged ones (empty: none).
        QString promoPlaceholder;
        QString dishPlaceholder;
        QString preloaderFile;
        // The modern promotion square stands clear of the bar's edges; unscaled.
        qreal promoBarInset = 0;
        // The page indicator's distance from the promotion square's bottom, scaled.
        qreal promoIndicatorBottom = 0;
        // The progress dots are square in the modern style.
        bool progressDotsRound = true;
        // The basic style draws a dish's size and price with the name's variable-font axes.
        bool dishRowFixedAxes = false;
        // The line beside a modifiers title; unscaled.
        qreal orderModifiersLineWidth = 1;
        // The page dots, unscaled: the size of the dots but the current one (which is 10),
        // the radius of their background and the ring around the dots but the current one.
        qreal sliderOtherDotSize = 10;
        qreal sliderDotsRadius = 0;
        qreal sliderDotBorderWidth = 0;
        // The ring around an alert's countdown: its text colour, half or less seen.
        QColor alertBadgeBorder;
        // The basic style names an error below the alert's title, the others above it.
        bool alertErrorAboveTitle = true;
        // The round badge behind the debug icon: the icon's colour, faint.
        QColor debugBadge;
    };

    static const std::vector<DesignRole> &definitions();

    DesignRoles();
    // A role the record cannot resolve is logged and left without font and colour. `record` is
    // the full record of `style` in `config`.
    DesignRoles(const DesignConfig &config, const DesignStyleOptional &record,
                DesignRole::Style style, bool dark, const DisplayScale &scale);

#define GS_DESIGN_ROLE_GETTER(name, text, color)                                                   \
    DesignTextStyle name() const                                                                   \
    {                                                                                              \
        return value(Index::name);                                                                 \
    }
    GS_DESIGN_ROLES(GS_DESIGN_ROLE_GETTER)
#undef GS_DESIGN_ROLE_GETTER
#define GS_DESIGN_CONSTANT_GETTER(type, name)                                                      \
    type name() const                                                                              \
    {                                                                                              \
        return constants().name;                                                                   \
    }
    GS_DESIGN_CONSTANTS(GS_DESIGN_CONSTANT_GETTER)
#undef GS_DESIGN_CONSTANT_GETTER

private:
#define GS_DESIGN_ROLE_INDEX(name, text, color) name,
    enum class Index { GS_DESIGN_ROLES(GS_DESIGN_ROLE_INDEX) };
#undef GS_DESIGN_ROLE_INDEX

    struct Resolved
    {
        std::vector<DesignTextStyle> values;
        Constants constants;
    };

    static void applyExceptions(std::vector<DesignTextStyle> &values, const DesignConfig &config,
                                DesignRole::Style style);
    static Constants resolveConstants(const std::vector<DesignTextStyle> &values,
                                      const DesignConfig &config, DesignRole::Style style,
                                      const DisplayScale &scale);
    DesignTextStyle value(Index index) const;
    const Constants &constants() const;

    std::shared_ptr<const Resolved> m_resolved;
};
