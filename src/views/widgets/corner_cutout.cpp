/*
 * Fills the item's rectangle less a quarter ellipse in one colour; a change of colour or corner
 * schedules a repaint.
 */
#include "corner_cutout.h"

#include <QPainter>
#include <QPainterPath>

CornerCutout::CornerCutout(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CornerCutout::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void CornerCutout::setCorner(Qt::Corner corner)
{
    if (m_corner == corner)
        return;
    m_corner = corner;
    update();
    Q_EMIT cornerChanged();
}

void CornerCutout::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    // For TopLeftCorner both flags are true, so the centre is (w, h) and the colour stays in the
    // top left.
    const bool left = m_corner == Qt::TopLeftCorner || m_corner == Qt::BottomLeftCorner;
    const bool top = m_corner == Qt::TopLeftCorner || m_corner == Qt::TopRightCorner;
    // The circle is centred on the corner of the square that lies inside the rounded box.
    const QPointF centre(left ? w : 0, top ? h : 0);
    QPainterPath square;
    square.addRect(QRectF(0, 0, w, h));
    QPainterPath circle;
    // w and h are radii here: the ellipse is twice the item's size and just a quarter of it
    // overlaps the square.
    circle.addEllipse(centre, w, h);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(square.subtracted(circle), m_color);
}
