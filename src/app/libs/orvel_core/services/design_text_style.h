#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

class TextStyle;

// A text style as QML uses it: `font` (family with its fallbacks, scaled pixel size, weight,
// stretch, letter spacing), the line height both as the stored factor and in pixels of the
// scaled size (for `lineHeightMode: Text.FixedHeight`), and the colour asked for with it.
class DesignTextStyle
{
    Q_GADGET
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(qreal fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(qreal pixelLineHeight MEMBER pixelLineHeight CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QFont font;
    qreal fontSize = 0;
    qreal lineHeight = 1;
    qreal pixelLineHeight = 0;
    QColor color;

    // The style's size must already be the scaled one.
    static DesignTextStyle from(const TextStyle &style, const QColor &color = {});

    // The style's font at another pixel size; a view that fixes the variable-font axes gives
    // the weight and the width (0 keeps the style's own).
    Q_INVOKABLE QFont fontAt(qreal pixelSize, int weight = 0, int width = 0) const;
};
