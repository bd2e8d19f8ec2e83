/*
 * Checks the design roles: the named text styles, colours and sizes that QML takes from
 * ServiceOrvelDesign. A test picks a style and theme with show(), in some cases after setting a
 * build design or the display scale, and then reads the roles afresh, by property name or by
 * getter. The EveryRole tests run for six pairs of style and theme. UnsetFontSize goes past the
 * service and resolves single roles against a record it has edited itself.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include <QMetaProperty>

#include "app/libs/orvel_core/models/design_config_basic_optional.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_display_scale.h"
#include "support/design_test.h"
#include "support/tools/contrast.h"

namespace {

struct StyleTheme
{
    const char *style;
    const char *theme;
};

// Lets gtest name a failing case as style/theme instead of printing two pointers.
void PrintTo(const StyleTheme &c, std::ostream *os)
{
    *os << c.style << '/' << c.theme;
}

class DesignRolesTest : public DesignTest
{
protected:
    ServiceOrvelDesign &design() { return service<ServiceOrvelDesign>(); }

    // Call this before reading: what a role resolves to depends on both the style and the theme. A
    // copy of the roles taken earlier belongs to the earlier choice.
    void show(const StyleTheme &c)
    {
        design().setDesignConfigType(QString::fromLatin1(c.style));
        design().setDesignConfigColor(QString::fromLatin1(c.theme));
    }

    // The role as QML reads it from `ServiceOrvelDesign.roles`, by its name.
    DesignTextStyle read(const char *name)
    {
        // The property is read through a pointer to this object, so the roles are kept in a local
        // variable for the length of the read.
        const DesignRoles roles = design().roles();
        const int index = DesignRoles::staticMetaObject.indexOfProperty(name);
        EXPECT_GE(index, 0) << name;
        // An unknown name gives the index -1. The check above does not stop the function, so this
        // return keeps -1 from being used as an index.
        if (index < 0)
            return {};
        // If a property has another type that does not convert, value() gives a default
        // DesignTextStyle, so this helper is for roles that are text styles.
        return DesignRoles::staticMetaObject.property(index)
            .readOnGadget(&roles)
            .value<DesignTextStyle>();
    }

    // Takes the expected colour from the record in use, so a test names a member and repeats no
    // colour number. The answer follows the theme chosen last, and the member must exist, because
    // the optional is dereferenced unchecked.
    QColor modernColor(const char *member)
    {
        return design()
            .designConfig()
            .designConfigModern->color(QString::fromLatin1(member))
            ->toQColor();
    }
    QColor basicColor(const char *member)
    {
        return design()
            .designConfig()
            .designConfigBasic->color(QString::fromLatin1(member))
            ->toQColor();
    }
};

// The fixture already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class EveryRole : public DesignRolesTest, public ::testing::WithParamInterface<StyleTheme>
{};

} // namespace

TEST_P(EveryRole, ResolvesToARealTextStyleAndColour)
{
    show(GetParam());
    // Walks the table of definitions, so a new role is covered without a change here. The text and
    // color entries tell which half of the value a role has to fill.
    for (const DesignRole &role : DesignRoles::definitions()) {
        const DesignTextStyle value = read(role.name);
        if (role.text) {
            EXPECT_GT(value.fontSize, 0) << role.name;
            EXPECT_FALSE(value.font.families().isEmpty()) << role.name;
        }
        if (role.color) {
            EXPECT_TRUE(value.color.isValid()) << role.name;
        }
    }
    // Looks into the log as well, where a role that names a member its style lacks would be
    // reported.
    EXPECT_FALSE(logged(QStringLiteral("Unknown member of design role")));
}

// Which role's text is drawn on which role's colour. Subdued texts (a zero value, an inactive
// tile) only need to be seen, not to stand out.
struct OnBackground
{
    const char *text;
    const char *background;
    bool subdued = false;
};

// Both columns are role names that read() looks up, so a misspelt one fails there. A new text role
// belongs here together with the role it is drawn on.
const OnBackground kTextsOnBackgrounds[] = {
    {"orderTitle", "accent"},
    {"orderItemName", "homePage"},
    {"orderItemPrice", "homePage"},
    {"orderModifierSurcharge", "homePage"},
    {"orderModifierCost", "homePage", true},
    {"orderModifiersTitle", "homePage"},
    {"orderSummaryLabel", "homePage"},
    {"orderSummarySum", "homePage"},
    {"orderSummaryPositive", "homePage"},
    {"orderSummaryZero", "homePage", true},
    {"orderSummaryTotalLabel", "homePage"},
    {"orderSummaryTotal", "homePage"},
    {"loyaltyPromotionsActiveText", "loyaltyPromotionsActive"},
    {"loyaltyPromotionsInactiveText", "loyaltyTileInactive", true},
    {"loyaltyBonusesActiveText", "loyaltyBonusesActive"},
    {"loyaltyBonusesInactiveText", "loyaltyTileInactive", true},
    {"paymentTitle", "paymentCard"},
    {"paymentMessage", "paymentCard"},
    {"paymentPoints", "paymentCard"},
    {"dialogTitle", "dialogPanel"},
    {"dialogText", "dialogPanel"},
    {"errorText", "dialogPanel"},
    {"clientLabel", "clientCard"},
    {"clientName", "clientCard"},
    {"clientMessage", "clientCard"},
    {"anonymGreeting", "clientCard"},
    {"anonymLoyalty", "clientCard"},
    {"promoChipFirstText", "promoChipFirst"},
    {"promoChipOtherText", "promoChipOther"},
};

TEST_P(EveryRole, TextsStandOutFromWhatTheyAreDrawnOn)
{
    show(GetParam());
    for (const OnBackground &pair : kTextsOnBackgrounds) {
        // Both colours are read under the same style and theme, so each pair is measured as it
        // would appear together on the screen.
        const double ratio = Contrast::ratio(read(pair.text).color, read(pair.background).color);
        EXPECT_GE(ratio, pair.subdued ? Contrast::kSubdued : Contrast::kText)
            << pair.text << " on " << pair.background;
    }
}

// The EveryRole tests further down get these pairs too: gtest joins tests and values when the run
// starts, wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    StylesAndThemes, EveryRole,
    ::testing::Values(StyleTheme{"basic", "light"}, StyleTheme{"basic", "dark"},
                      StyleTheme{"classic", "light"}, StyleTheme{"classic", "dark"},
                      StyleTheme{"modern", "light"}, StyleTheme{"modern", "dark"}));

namespace {

// A build design as JSON, with the text colours it sets kept beside it as QColor. The two must
// agree: #010203 in the text is QColor(0x01, 0x02, 0x03).
struct ConfigValues
{
    const char *json;
    QColor buttonText;
    QColor pointsText;
    QColor priceText;
    QColor bannerLabelText;
};

// Every value the design configuration may set, and none of them.
const ConfigValues kSetValues{
    R"({"preloader_tone": "#80102030", "rounded_card": 20, "button_border_radius": 12,
        "background_dish": "default", "product_image_shape": "rectangle",
        "promotion_banner_placeholder": "promo.png", "dish_placeholder": "dish.png",
        "preloader_file": "loader.png", "button_primary_text_color": "#010203",
        "button_secondary_text_color": "#040506", "product_list_price_text_color": "#070809",
        "banner_label_text_color": "#0a0b0c"})",
    QColor(0x01, 0x02, 0x03), QColor(0x04, 0x05, 0x06), QColor(0x07, 0x08, 0x09),
    QColor(0x0a, 0x0b, 0x0c)};

} // namespace

// Each value the design configuration may set has one fallback, whatever the style and theme;
// its own text colours take over only the roles (and styles) they are meant for.
TEST_P(EveryRole, ConfigurationValuesTakeOverOrFallBackToTheirOne)
{
    const QString style = QString::fromLatin1(GetParam().style);
    const bool basic = style == u"basic";
    const bool classic = style == u"classic";
    const bool modern = style == u"modern";
    // 1080 is the height of the display set up next, which makes the factor 1.40625; a button
    // radius of 8 becomes 11.25.
    const double heightScale = 1080.0 / 768;
    service<ServiceDisplayScale>().init(DisplayMetrics{{1920, 1080}, 1});
    // Asked from the service and not worked out here, because the test is about which values are
    // scaled and not about the scale itself.
    const double fontScale = service<ServiceDisplayScale>().scaleF(1);

    setBuildDesign("{}");
    show(GetParam());
    // Kept as a copy for the second half, which compares the configured roles with these
    // fallbacks.
    const DesignRoles unset = design().roles();
    EXPECT_EQ(unset.dialogBarrier(), unset.scrim().color);
    // The modern style has square promotion cards whether a radius is configured or not; the
    // others fall back to 16, scaled like fonts.
    EXPECT_DOUBLE_EQ(unset.promoCardRadius(), modern ? 0 : 16 * fontScale);
    EXPECT_DOUBLE_EQ(unset.dishCardRadius(), 15);
    EXPECT_DOUBLE_EQ(unset.buttonRadius(), 8 * heightScale);
    EXPECT_FALSE(unset.dishOnPhoto());
    EXPECT_FALSE(unset.dishPhotoFitsWidth());
    EXPECT_EQ(unset.promoPlaceholder(), QString());
    EXPECT_EQ(unset.dishPlaceholder(), QString());
    EXPECT_EQ(unset.preloaderFile(), QString());

    setBuildDesign(kSetValues.json);
    // The same pair is chosen again after the design has changed, so the two halves differ in the
    // configuration alone.
    show(GetParam());
    const DesignRoles set = design().roles();
    EXPECT_EQ(set.dialogBarrier().rgba(), 0x80102030u);
    // One key, rounded_card, feeds two radii: the promotion card scales its 20 like a font, the
    // dish card below takes 20 as it is.
    EXPECT_DOUBLE_EQ(set.promoCardRadius(), modern ? 0 : 20 * fontScale);
    EXPECT_DOUBLE_EQ(set.dishCardRadius(), 20);
    // A configured button radius is used unscaled, whereas the fallback of 8 was multiplied by the
    // height factor.
    EXPECT_DOUBLE_EQ(set.buttonRadius(), 12);
    EXPECT_TRUE(set.dishOnPhoto());
    EXPECT_TRUE(set.dishPhotoFitsWidth());
    EXPECT_EQ(set.promoPlaceholder(), QStringLiteral("promo.png"));
    EXPECT_EQ(set.dishPlaceholder(), QStringLiteral("dish.png"));
    EXPECT_EQ(set.preloaderFile(), QStringLiteral("loader.png"));

    // The primary button colour reaches both the enabled and the disabled label.
    EXPECT_EQ(set.buttonLabel().color, kSetValues.buttonText);
    EXPECT_EQ(set.buttonLabelDisabled().color, kSetValues.buttonText);
    EXPECT_EQ(set.loyaltyBonusesActiveText().color, kSetValues.pointsText);
    EXPECT_EQ(set.dishPrice().color, kSetValues.priceText);
    // The banner label colour reaches the first chip in the classic style alone, but the other
    // chips in classic and modern. Elsewhere the chip keeps the colour it had without a
    // configuration.
    EXPECT_EQ(set.promoChipFirstText().color,
              classic ? kSetValues.bannerLabelText : unset.promoChipFirstText().color);
    EXPECT_EQ(set.promoChipOtherText().color,
              basic ? unset.promoChipOtherText().color : kSetValues.bannerLabelText);
    // Nothing else moves.
    EXPECT_EQ(set.scrim().color, unset.scrim().color);
    EXPECT_EQ(set.dishPriceOnPhoto().color, unset.dishPriceOnPhoto().color);
    EXPECT_EQ(set.loyaltyBonusesInactiveText().color, unset.loyaltyBonusesInactiveText().color);
}

// Dimmed roles keep their member's colour under the style's alpha.
TEST_P(EveryRole, DimmedColoursKeepTheirMembersHue)
{
    show(GetParam());
    const bool basic = QString::fromLatin1(GetParam().style) == u"basic";
    const bool classic = QString::fromLatin1(GetParam().style) == u"classic";
    const DesignRoles roles = design().roles();
    // Alpha runs from 0 to 255, so 204 is 80 percent and 102 is 40 percent.
    EXPECT_EQ(roles.scrim().color.alpha(), classic ? 204 : 102);
    EXPECT_EQ(roles.sliderDotOther().color.alpha(), classic ? 102 : 0);
    const QColor badge = roles.alertBadge().color;
    const QColor ring = roles.alertBadgeBorder();
    // rgb() leaves the alpha out, so this compares the hue alone; the alpha is checked on the next
    // line.
    EXPECT_EQ(ring.rgb(), badge.rgb());
    // QColor stores alpha as an integer, so 0.3 comes back close to its value but not exactly.
    EXPECT_NEAR(ring.alphaF(), basic ? 0.5 : 0.3, 0.001);
}

TEST_F(DesignRolesTest, ALiteralMemberIsItsOwnColourInEveryTheme)
{
    for (const char *theme : {"light", "dark"}) {
        show({"modern", theme});
        EXPECT_EQ(read("icon").color, QColor(0x20, 0x20, 0x20)) << theme;
        EXPECT_EQ(read("buttonDisabledVeil").color, QColor(0, 0, 0, 26)) << theme;
    }
    // The same role in the basic style is no literal but follows a member of the record.
    show({"basic", "light"});
    EXPECT_EQ(read("icon").color, basicColor("plain2"));
}

TEST_F(DesignRolesTest, AThemedMemberFollowsTheColourTheme)
{
    // The theme switches the member itself, from basic3 to basic1, and not merely the colour
    // stored under one name.
    show({"modern", "light"});
    EXPECT_EQ(read("orderDivider").color, modernColor("basic3"));
    show({"modern", "dark"});
    EXPECT_EQ(read("orderDivider").color, modernColor("basic1"));

    show({"basic", "light"});
    EXPECT_EQ(read("sliderCounter").color, basicColor("plain1"));
    // The size depends on the theme as well, 12 in light and 14 in dark.
    EXPECT_DOUBLE_EQ(read("sliderCounter").fontSize, 12);
    show({"basic", "dark"});
    EXPECT_EQ(read("sliderCounter").color, basicColor("light"));
    EXPECT_DOUBLE_EQ(read("sliderCounter").fontSize, 14);
}

TEST_F(DesignRolesTest, RolesFollowTheStyleAndTheScale)
{
    show({"basic", "light"});
    EXPECT_EQ(read("orderTitle").font.pixelSize(), 40);
    show({"classic", "light"});
    EXPECT_EQ(read("orderTitle").font.families().first(), QStringLiteral("Helsa Display"));
    EXPECT_EQ(read("orderTitle").font.pixelSize(), 50);
    // The scale changes after show() and nothing is chosen again: the next read has to pick it up
    // by itself, and 50 becomes 70.
    service<ServiceDisplayScale>().init(DisplayMetrics{{1920, 1080}, 1});
    EXPECT_EQ(read("orderTitle").font.pixelSize(), 70);
}

namespace {

// A role, the text style it draws its size from, the size to put there and the size expected after
// scaling. An empty size means the key is removed.
struct UnsetSizeCase
{
    const char *role;
    const char *textStyle;
    std::optional<double> size;
    double resolved;
};

class UnsetFontSize : public ::testing::TestWithParam<UnsetSizeCase>
{};

} // namespace

// A promotion name whose style has no size starts its fitting from 60, other texts from the
// text styles' 14; both then follow the font scale.
TEST_P(UnsetFontSize, ARoleWithoutASizeTakesItsOwnBeforeTheScale)
{
    const UnsetSizeCase &c = GetParam();
    // The preset is edited as JSON and read back, which makes it possible to remove the size and
    // not just set it to zero.
    auto json = DesignConfigBasicOptional::light().toJson();
    if (c.size)
        json[c.textStyle]["size"] = *c.size;
    else
        json[c.textStyle].erase("size");
    const auto record = DesignConfigBasicOptional::fromJson(json);
    const auto &roles = DesignRoles::definitions();
    // Names are C strings, so one side is wrapped in a string_view; comparing two pointers would
    // compare addresses and not letters.
    const auto role = std::find_if(roles.begin(), roles.end(), [&](const DesignRole &r) {
        return std::string_view(r.name) == c.role;
    });
    // Fatal, because the iterator is dereferenced next and the end of the table must not be.
    ASSERT_NE(role, roles.end());
    const auto resolved = role->resolve(record, DesignStyle::Basic, false, 1.5);
    ASSERT_TRUE(resolved);
    EXPECT_DOUBLE_EQ(resolved->fontSize, c.resolved);
}

// The scale is 1.5: a promotion name without a size gives 60 * 1.5 = 90, another text 14 * 1.5 =
// 21, and a size of 20 gives 30 for both.
INSTANTIATE_TEST_SUITE_P(Roles, UnsetFontSize,
                         ::testing::Values(UnsetSizeCase{"promoName", "basic", std::nullopt, 90},
                                           UnsetSizeCase{"promoName", "basic", 20, 30},
                                           UnsetSizeCase{"clientLabel", "small", std::nullopt, 21},
                                           UnsetSizeCase{"clientLabel", "small", 20, 30}));
