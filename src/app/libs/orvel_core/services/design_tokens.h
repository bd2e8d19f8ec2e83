#pragma once

#include <memory>

#include <QColor>
#include <QObject>

#include "app/libs/orvel_core/models/design_config.h"
#include "design_text_style.h"

// The active style's values as QML reads them, chosen the way `configSwitch` chooses: each
// call names the member for the basic, classic and modern style, and the active style's one
// answers. Bindings that read `ServiceOrvelDesign.tokens` are re-evaluated on every design or
// scale change.
class DesignTokens
{
    Q_GADGET

public:
    struct Snapshot
    {
        DesignConfig config;
        // The full record of the active style and its position (0 basic, 1 classic, 2 modern).
        std::shared_ptr<const DesignStyleOptional> activeStyle;
        int styleIndex = 0;
        double fontScale = 1;
    };

    DesignTokens() = default;
    explicit DesignTokens(std::shared_ptr<const Snapshot> snapshot);

    // A colour of the active style by member name ("plain1", "basic3", "general"...).
    Q_INVOKABLE QColor color(const QString &basic, const QString &classic,
                             const QString &modern) const;
    // A text style of the active style by member name ("small", "small2", "name"...), its size
    // scaled by the font factor (14 when the style has no size), as `textSwitch` gives it.
    Q_INVOKABLE DesignTextStyle text(const QString &basic, const QString &classic,
                                     const QString &modern) const;
    // The same with the colour of the active style's named member.
    Q_INVOKABLE DesignTextStyle text(const QString &basic, const QString &classic,
                                     const QString &modern, const QString &colorBasic,
                                     const QString &colorClassic, const QString &colorModern) const;
    // A colour of the design configuration itself ("bannerLabelTextColor",
    // "buttonPrimaryTextColor", "preloaderTone"...), or `fallback` when it is not set.
    Q_INVOKABLE QColor configColor(const QString &member, const QColor &fallback) const;
    // A number of the design configuration ("buttonBorderRadius", "roundedCard"...), or
    // `fallback` when it is not set.
    Q_INVOKABLE qreal configNumber(const QString &member, qreal fallback) const;
    // A text of the design configuration ("dishPlaceholder", "backgroundDish"...), or
    // `fallback` when it is not set.
    Q_INVOKABLE QString configText(const QString &member, const QString &fallback) const;

private:
    const QString &pick(const QString &basic, const QString &classic, const QString &modern) const;

    std::shared_ptr<const Snapshot> m_snapshot;
};
