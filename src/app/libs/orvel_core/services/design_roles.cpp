#include "design_roles.h"

#include "support/libs/logger/logger_extension.h"

namespace {

using Member = DesignRole::Member;

// The words of the role list.
constexpr DesignRole::Members text(Member basic, Member classic, Member modern)
{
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
constexpr Member themed(const char *light, const char *dark)
{
    return {light, dark};
}
constexpr std::nullopt_t none = std::nullopt;

} // namespace

const std::vector<DesignRole> &DesignRoles::definitions()
{
#define GS_DESIGN_ROLE_DEFINITION(name, textMembers, colorMembers)                                 \
    DesignRole{#name, textMembers, colorMembers},
    static const std::vector<DesignRole> roles{GS_DESIGN_ROLES(GS_DESIGN_ROLE_DEFINITION)};
#undef GS_DESIGN_ROLE_DEFINITION
    return roles;
}

DesignRoles::DesignRoles() = default;

DesignRoles::DesignRoles(const DesignStyleOptional &record, DesignRole::Style style, bool dark,
                         double fontScale)
{
    auto values = std::make_shared<std::vector<DesignTextStyle>>();
    values->reserve(definitions().size());
    for (const DesignRole &role : definitions()) {
        const auto value = role.resolve(record, style, dark, fontScale);
        if (!value)
            logE(
                QStringLiteral("Unknown member of design role [%1]").arg(QLatin1String(role.name)));
        values->push_back(value.value_or(DesignTextStyle()));
    }
    m_values = std::move(values);
}

DesignTextStyle DesignRoles::value(Index index) const
{
    return m_values ? (*m_values)[size_t(index)] : DesignTextStyle();
}
