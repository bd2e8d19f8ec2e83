/*
 * Paints the controller's frame and derives the item's implicit height from it. A new controller,
 * a figmaChanged signal and a width change all lead to onImageChanged(), which updates the height
 * and repaints only for a different frame.
 */
#include "figma_mock_image.h"

#include <QPainter>

FigmaMockImage::FigmaMockImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &FigmaMockImage::onImageChanged);
}

void FigmaMockImage::setController(WidgetToolsFigmaController *controller)
{
    if (m_controller == controller)
        return;
    // Without this the previous controller would go on triggering updates here.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &WidgetToolsFigmaController::figmaChanged, this,
                &FigmaMockImage::onImageChanged);
    onImageChanged();
    Q_EMIT controllerChanged();
}

QImage FigmaMockImage::image() const
{
    return m_controller ? m_controller->image() : QImage();
}

void FigmaMockImage::onImageChanged()
{
    const QImage shown = image();
    // A 720x1440 frame in an item 360 wide gives 360 * 1440 / 720 = 720. Without a frame the
    // height is 0, which also avoids dividing by zero.
    setImplicitHeight(
        shown.isNull() || shown.width() == 0 ? 0 : width() * shown.height() / shown.width());
    // Rebuilds that keep the same frame (a loading flag, the switch) cost no repaint.
    if (shown.cacheKey() == m_imageKey)
        return;
    m_imageKey = shown.cacheKey();
    update();
}

void FigmaMockImage::paint(QPainter *painter)
{
    const QImage shown = image();
    if (shown.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), shown);
}
