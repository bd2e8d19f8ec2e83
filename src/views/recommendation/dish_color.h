#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "support/tools/tools_event_bus.h"

class ServiceDishImages;
class ServiceOrvelDesign;

// The background a dish card takes from its photo, as the dish-image service gives it for
// the design's "background_dish"; `known` stays false while the service has none (the card
// keeps its style's colour), and turns true once the photo's colour has been taken.
class DishColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool known READ known NOTIFY colorChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)

public:
    explicit DishColor(QObject *parent = nullptr);
    DishColor(ServiceDishImages &dishImages, const ServiceOrvelDesign &design, ToolsEventBus &bus,
              QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool known() const { return m_color.has_value(); }
    QColor color() const { return m_color.value_or(QColor()); }

    // A card text's designed colour, or the first or second alternative where the photo's
    // colour leaves the designed one unreadable (a dark text on a dark photo edge).
    Q_INVOKABLE QColor readable(const QColor &wanted, const QColor &background, const QColor &first,
                                const QColor &second) const;

Q_SIGNALS:
    void urlChanged();
    void colorChanged();

private:
    void refresh();

    ServiceDishImages &m_dishImages;
    QString m_url;
    std::optional<QColor> m_color;
    EventBusSubscription m_dishImagesLoaded;
};
