#include "design_tokens.h"

#include "support/libs/logger/logger_extension.h"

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
#define GS_VISIT_FIELD(type, name, key) visit(QLatin1String(#name), config.name);
    DESIGN_CONFIG_FIELDS(GS_VISIT_FIELD)
#undef GS_VISIT_FIELD
    return value;
}
} // namespace

DesignTokens::DesignTokens(std::shared_ptr<const Snapshot> snapshot)
    : m_snapshot(std::move(snapshot))
{}

const QString &DesignTokens::pick(const QString &basic, const QString &classic,
                                  const QString &modern) const
{
    const int index = m_snapshot ? m_snapshot->styleIndex : 0;
    return index == 1 ? classic : index == 2 ? modern : basic;
}

QColor DesignTokens::color(const QString &basic, const QString &classic,
                           const QString &modern) const
{
    const QString &member = pick(basic, classic, modern);
    const auto value = m_snapshot ? m_snapshot->activeStyle->color(member) : std::nullopt;
    if (!value) {
        logE(QStringLiteral("Unknown colour [%1]").arg(member));
        return QColor(Qt::transparent);
    }
    return value->toQColor();
}

DesignTextStyle DesignTokens::text(const QString &basic, const QString &classic,
                                   const QString &modern) const
{
    const QString &member = pick(basic, classic, modern);
    const auto style = m_snapshot ? m_snapshot->activeStyle->textStyle(member) : std::nullopt;
    if (!style) {
        logE(QStringLiteral("Unknown text style [%1]").arg(member));
        return DesignTextStyle::from(TextStyle().withFontSize(TextStyle::kDefaultFontSize));
    }
    return DesignTextStyle::from(style->scaledBy(m_snapshot->fontScale));
}

DesignTextStyle DesignTokens::text(const QString &basic, const QString &classic,
                                   const QString &modern, const QString &colorBasic,
                                   const QString &colorClassic, const QString &colorModern) const
{
    DesignTextStyle style = text(basic, classic, modern);
    style.color = color(colorBasic, colorClassic, colorModern);
    return style;
}

QColor DesignTokens::configColor(const QString &member, const QColor &fallback) const
{
    const auto value =
        m_snapshot ? configField<DesignColor>(m_snapshot->config, member) : std::nullopt;
    return value ? value->toQColor() : fallback;
}

qreal DesignTokens::configNumber(const QString &member, qreal fallback) const
{
    return (m_snapshot ? configField<double>(m_snapshot->config, member) : std::nullopt)
        .value_or(fallback);
}

QString DesignTokens::configText(const QString &member, const QString &fallback) const
{
    return (m_snapshot ? configField<QString>(m_snapshot->config, member) : std::nullopt)
        .value_or(fallback);
}
