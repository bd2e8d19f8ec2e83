/*
 * Looks up design configuration values by a member name given at run time. The three readers share
 * one template that walks the macro-generated field list; a missing configuration, an unknown
 * name, a field of another type and an unset field all end in the caller's fallback.
 */
#include "design_tokens.h"

namespace {
// The design configuration's field of type T whose member name is `member`.
template <class T>
std::optional<T> configField(const DesignConfig &config, const QString &member)
{
    std::optional<T> value;
    const auto visit = [&](QLatin1String name, const auto &field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::optional<T>>) {
            if (member == name)
                value = field;
        }
    };
// #name makes the C++ identifier itself the lookup key, so renaming a member also changes the name
// QML has to pass.
#define GS_VISIT_FIELD(type, name, key) visit(QLatin1String(#name), config.name);
    DESIGN_CONFIG_FIELDS(GS_VISIT_FIELD)
#undef GS_VISIT_FIELD
    return value;
}
} // namespace

DesignTokens::DesignTokens(std::shared_ptr<const DesignConfig> config)
    : m_config(std::move(config))
{}

QColor DesignTokens::configColor(const QString &member, const QColor &fallback) const
{
    const auto value = m_config ? configField<DesignColor>(*m_config, member) : std::nullopt;
    return value ? value->toQColor() : fallback;
}

qreal DesignTokens::configNumber(const QString &member, qreal fallback) const
{
    return (m_config ? configField<double>(*m_config, member) : std::nullopt).value_or(fallback);
}

QString DesignTokens::configText(const QString &member, const QString &fallback) const
{
    return (m_config ? configField<QString>(*m_config, member) : std::nullopt).value_or(fallback);
}
