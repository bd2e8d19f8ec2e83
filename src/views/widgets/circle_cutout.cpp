/*
 * Paints a rectangle with an elliptical hole in one colour and repaints when that colour changes.
 */
#include "circle_cutout.h"

#include <QPainter>
#include <QPainterPath>

CircleCutout::CircleCutout(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CircleCutout::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void CircleCutout::paint(QPainter *painter)
{
    const QRectF square(0, 0, width(), height());
    QPainterPath corners;
    // A point inside both shapes counts as even and stays unpainted, so only the corners are
    // filled.
    corners.setFillRule(Qt::OddEvenFill);
    corners.addRect(square);
    corners.addEllipse(square);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(corners, m_color);
}
