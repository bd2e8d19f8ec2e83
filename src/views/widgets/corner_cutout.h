#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Covers one corner of a box outside its rounding with `color`: a square as large as the
// radius, less the quarter circle whose centre is the square's inner corner. Four of them
// round a box's corners on a surface of that colour; clipping to a rounded shape would need
// graphical effects, which the software scene graph does not draw.
class CornerCutout : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(Qt::Corner corner READ corner WRITE setCorner NOTIFY cornerChanged)

public:
    explicit CornerCutout(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Qt::Corner corner() const { return m_corner; }
    void setCorner(Qt::Corner corner);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void cornerChanged();

private:
    QColor m_color;
    Qt::Corner m_corner = Qt::TopLeftCorner;
};
