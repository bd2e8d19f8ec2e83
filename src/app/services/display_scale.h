#pragma once

#include <QObject>

// The three scale factors as a value for QML: `scale.w(120)` scales a width, `scale.h(40)` a
// height, `scale.f(28)` a font size. Bindings that read `ServiceDisplayScale.scale` are
// re-evaluated whenever the factors change.
class DisplayScale
{
    Q_GADGET
    Q_PROPERTY(qreal widthScale MEMBER widthScale CONSTANT)
    Q_PROPERTY(qreal heightScale MEMBER heightScale CONSTANT)
    Q_PROPERTY(qreal fontScale MEMBER fontScale CONSTANT)

public:
    qreal widthScale = 1;
    qreal heightScale = 1;
    qreal fontScale = 1;

    Q_INVOKABLE qreal w(qreal n) const { return n * widthScale; }
    Q_INVOKABLE qreal h(qreal n) const { return n * heightScale; }
    Q_INVOKABLE qreal f(qreal n) const { return n * fontScale; }

    bool operator==(const DisplayScale &) const = default;
};
