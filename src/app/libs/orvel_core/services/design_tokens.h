#pragma once

#include <memory>

#include <QColor>
#include <QObject>

#include "app/libs/orvel_core/models/design_config.h"

// The design configuration's own values as QML reads them: its colours, numbers and texts by
// member name. The styles' colours and text styles reach the views through the design roles.
class DesignTokens
{
    Q_GADGET

public:
    DesignTokens() = default;
    explicit DesignTokens(std::shared_ptr<const DesignConfig> config);

    // A colour of the design configuration ("bannerLabelTextColor",
    // "buttonPrimaryTextColor", "preloaderTone"...), or `fallback` when it is not set.
    Q_INVOKABLE QColor configColor(const QString &member, const QColor &fallback) const;
    // A number of the design configuration ("buttonBorderRadius", "roundedCard"...), or
    // `fallback` when it is not set.
    Q_INVOKABLE qreal configNumber(const QString &member, qreal fallback) const;
    // A text of the design configuration ("dishPlaceholder", "backgroundDish"...), or
    // `fallback` when it is not set.
    Q_INVOKABLE QString configText(const QString &member, const QString &fallback) const;

private:
    std::shared_ptr<const DesignConfig> m_config;
};
