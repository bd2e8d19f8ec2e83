#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "widget_tools_figma_controller.h"

// Draws the overlay controller's frame scaled to its width; its implicit height keeps the
// frame's proportions. Takes no touch: whatever lies below stays usable.
class FigmaMockImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WidgetToolsFigmaController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit FigmaMockImage(QQuickItem *parent = nullptr);

    WidgetToolsFigmaController *controller() const { return m_controller; }
    void setController(WidgetToolsFigmaController *controller);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void controllerChanged();

private:
    QImage image() const;
    void onImageChanged();

    QPointer<WidgetToolsFigmaController> m_controller;
    qint64 m_imageKey = 0;
};
