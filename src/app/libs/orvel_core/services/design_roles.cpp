/*
 * Resolves the whole role list for one configuration, style and theme into a result that no longer
 * changes and that copies of the object share. The same macro list yields the definitions here and
 * the Index enum in the header, so a role's position is its key into the values. The constructor
 * resolves the roles in that order, then applies the exceptions and the configured colours, and
 * last derives the constants, some of which are copied from the adjusted colours. A
 * default-constructed object has no result and answers with default values.
 */
#include "design_roles.h"

#include <array>

#include "support/libs/logger/logger_extension.h"

namespace {

using Member = DesignRole::Member;

// The words of the role list.
constexpr DesignRole::Members text(Member basic, Member classic, Member modern)
{
    // Leaves unsetFontSize empty, so a text style without a size falls back to the default of
    // TextStyle.
    return {basic, classic, modern};
}
// A text whose style may leave its size unset, with the size it then takes.
constexpr DesignRole::Members sizedText(Member basic, Member classic, Member modern,
                                        double unsetFontSize)
{
    return {basic, classic, modern, unsetFontSize};
}
constexpr DesignRole::Members color(Member basic, Member classic, Member modern)
{
    return {basic, classic, modern};
}
// Needed only where the themes differ: a single name converts to a Member that holds it for both.
constexpr Member themed(const char *light, const char *dark)
{
    return {light, dark};
}
constexpr std::nullopt_t none = std::nullopt;

} // namespace

const std::vector<DesignRole> &DesignRoles::definitions()
{
// The text and colour arguments are used only in this expansion; those in the header drop them.
// That is why the helpers above can stay local here.
#define GS_DESIGN_ROLE_DEFINITION(name, textMembers, colorMembers)                                 \
    DesignRole{#name, textMembers, colorMembers},
    // Built on the first call and then kept, so the returned reference stays valid for later
    // callers.
    static const std::vector<DesignRole> roles{GS_DESIGN_ROLES(GS_DESIGN_ROLE_DEFINITION)};
#undef GS_DESIGN_ROLE_DEFINITION
    return roles;
}

DesignRoles::DesignRoles() = default;

DesignRoles::DesignRoles(const DesignConfig &config, const DesignStyleOptional &record,
                         DesignRole::Style style, bool dark, const DisplayScale &scale)
{
    // Filled while still mutable and stored as a pointer to const at the end, so copies of this
    // object can share it without one changing another.
    auto resolved = std::make_shared<Resolved>();
    resolved->values.reserve(definitions().size());
    for (const DesignRole &role : definitions()) {
        const auto value = role.resolve(record, style, dark, scale.fontScale);
        if (!value)
            logE(
                QStringLiteral("Unknown member of design role [%1]").arg(QLatin1String(role.name)));
        // A role that failed still takes its place with a default value. Skipping it would shift
        // the later roles away from their Index.
        resolved->values.push_back(value.value_or(DesignTextStyle()));
    }
    // Must run before the constants are derived: the dialog barrier may copy the scrim, whose
    // alpha is set here.
    applyExceptions(resolved->values, config, style);
    resolved->constants = resolveConstants(resolved->values, config, style, scale);
    m_resolved = std::move(resolved);
}

void DesignRoles::applyExceptions(std::vector<DesignTextStyle> &values, const DesignConfig &config,
                                  DesignRole::Style style)
{
    // Relies on one value per role in list order; the index is not checked against the size.
    const auto at = [&](Index index) -> DesignTextStyle & { return values[size_t(index)]; };
    // Out of 255, 204 is 80 percent opaque and 102 is 40 percent.
    at(Index::scrim).color.setAlpha(style == DesignStyle::Classic ? 204 : 102);
    // Zero alpha makes the fill fully transparent outside the classic style, so there only the
    // border of such a dot shows.
    at(Index::sliderDotOther).color.setAlpha(style == DesignStyle::Classic ? 102 : 0);
    if (style == DesignStyle::Modern) {
        DesignTextStyle &counter = at(Index::sliderCounter);
        counter.font.setWeight(QFont::Bold);
        counter.lineHeight = 1;
        QFont &title = at(Index::paymentTitle).font;
        // Starts from a fresh font, so that nothing but the family and pixel size carries over;
        // other settings of the resolved title, such as its letter spacing, are dropped.
        QFont heavy;
        heavy.setFamily(title.family());
        heavy.setPixelSize(title.pixelSize());
        heavy.setWeight(QFont::Weight(800));
        title = heavy;
    }

    struct ConfigColor
    {
        Index role;
        // Names the configuration's optional colour without reading it, so the table does not
        // depend on a particular config object.
        std::optional<DesignColor> DesignConfig::*member;
        // Indexed by the style.
        std::array<bool, 3> styles;
    };
    constexpr std::array<bool, 3> every{true, true, true};
    // The flags follow the enum order Basic, Classic, Modern. A banner label colour therefore
    // reaches both chip texts in the classic style, only the other chips in the modern one and
    // neither in the basic one.
    const ConfigColor configColors[] = {
        {Index::buttonLabel, &DesignConfig::buttonPrimaryTextColor, every},
        {Index::buttonLabelDisabled, &DesignConfig::buttonPrimaryTextColor, every},
        {Index::loyaltyBonusesActiveText, &DesignConfig::buttonSecondaryTextColor, every},
        {Index::dishPrice, &DesignConfig::productListPriceTextColor, every},
        {Index::promoChipFirstText, &DesignConfig::bannerLabelTextColor, {false, true, false}},
        {Index::promoChipOtherText, &DesignConfig::bannerLabelTextColor, {false, true, true}},
    };
    for (const ConfigColor &entry : configColors) {
        const auto &color = config.*entry.member;
        // An unset colour, or a style whose flag is false, leaves the role's resolved colour in
        // place.
        if (color && entry.styles[size_t(style)])
            at(entry.role).color = color->toQColor();
    }
}

DesignRoles::Constants DesignRoles::resolveConstants(const std::vector<DesignTextStyle> &values,
                                                     const DesignConfig &config,
                                                     DesignRole::Style style,
                                                     const DisplayScale &scale)
{
    // Already carries the alpha from applyExceptions, so a classic barrier without a preloader
    // tone has alpha 204.
    const QColor scrim = values[size_t(Index::scrim)].color;
    Constants c;
    c.dialogBarrier = config.preloaderTone ? config.preloaderTone->toQColor() : scrim;
    c.promoCardRadius = style == DesignStyle::Modern ? 0 : scale.f(config.roundedCard.value_or(16));
    c.dishCardRadius = config.roundedCard.value_or(15);
    c.buttonRadius = config.buttonBorderRadius.value_or(scale.h(8));
    // A missing name and an empty one both count as no picture.
    c.dishOnPhoto = !config.backgroundDish.value_or(QString()).isEmpty();
    c.dishPhotoFitsWidth = config.getProductImageShape() == ProductImageShape::rectangle;
    c.promoPlaceholder = config.promotionBannerPlaceholder.value_or(QString());
    c.dishPlaceholder = config.dishPlaceholder.value_or(QString());
    c.preloaderFile = config.preloaderFile.value_or(QString());
    c.promoBarInset = style == DesignStyle::Modern ? 20 : 0;
    c.promoIndicatorBottom = scale.h(style == DesignStyle::Classic ? 10 : 20);
    c.progressDotsRound = style != DesignStyle::Modern;
    c.dishRowFixedAxes = style == DesignStyle::Basic;
    c.orderModifiersLineWidth = style == DesignStyle::Classic ? 1.5 : 1;
    c.sliderOtherDotSize = style == DesignStyle::Modern ? 6 : 10;
    c.sliderDotsRadius = style == DesignStyle::Basic ? 12 : 0;
    c.sliderDotBorderWidth = style == DesignStyle::Classic  ? 0
                             : style == DesignStyle::Modern ? 2
                                                            : 1.5;
    // Copied first, so that lowering the alpha leaves the badge's own text colour unchanged. The
    // debug badge below is made the same way.
    c.alertBadgeBorder = values[size_t(Index::alertBadge)].color;
    c.alertBadgeBorder.setAlphaF(style == DesignStyle::Basic ? 0.5f : 0.3f);
    c.alertErrorAboveTitle = style != DesignStyle::Basic;
    c.debugBadge = values[size_t(Index::debugIcon)].color;
    c.debugBadge.setAlphaF(0.12f);
    return c;
}

DesignTextStyle DesignRoles::value(Index index) const
{
    // Returns a copy, and a default style when nothing has been resolved, so the getters need no
    // check of their own.
    return m_resolved ? m_resolved->values[size_t(index)] : DesignTextStyle();
}

const DesignRoles::Constants &DesignRoles::constants() const
{
    // Static because the method returns a reference, which must outlive the call even when there
    // is no resolved result.
    static const Constants unset;
    return m_resolved ? m_resolved->constants : unset;
}
