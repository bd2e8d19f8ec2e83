/*
 * Renders an SVG into an off-screen image, recolours it there and draws the result, loading the
 * SVG anew on each paint.
 */
#include "views/widgets/designed/tinted_svg.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

TintedSvg::TintedSvg(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{}

void TintedSvg::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    update();
}

void TintedSvg::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void TintedSvg::paint(QPainter *painter)
{
    QString path = m_source.toString();
    // QSvgRenderer takes a file name, not a URL: qrc:/a/b.svg becomes :/a/b.svg.
    if (m_source.isLocalFile())
        path = m_source.toLocalFile();
    else if (m_source.scheme() == QLatin1String("qrc"))
        path = QStringLiteral(":") + m_source.path();
    QSvgRenderer renderer(path);
    const QSize size = QSizeF(width(), height()).toSize();
    if (!renderer.isValid() || size.isEmpty())
        return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter tint(&image);
    renderer.render(&tint);
    // SourceIn keeps the alpha already in the target and replaces its colour. It needs an image
    // that holds nothing but the SVG, or whatever else was painted there would be tinted too.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), m_color);
    tint.end();
    painter->drawImage(0, 0, image);
}
