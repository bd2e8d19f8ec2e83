/*
 * Keeps the colour belonging to one photo address up to date. A new address, a loaded-image event
 * for that address and a design change all lead to refresh(), which asks the image service again
 * and signals only a real difference.
 */
#include "dish_color.h"

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/models/events/event_dish_image_loaded.h"
#include "app/services/service_dish_images.h"
#include "support/tools/contrast.h"

DishColor::DishColor(ServiceDishImages &dishImages, const ServiceOrvelDesign &design,
                     ToolsEventBus &bus, QObject *parent)
    : QObject(parent)
    , m_dishImages(dishImages)
{
    m_dishImagesLoaded = EventBusSubscription(
        bus.subscribe<EventDishImageLoaded>([this](const EventDishImageLoaded &event) {
            // The bus reports the images of all dishes, so events for other addresses are dropped.
            if (event.url == m_url)
                refresh();
        }));
    connect(&design, &ServiceOrvelDesign::designChanged, this, &DishColor::refresh);
}

void DishColor::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    // refresh() reads m_url, so the address is stored first; by the time urlChanged is emitted the
    // colour already belongs to the new address.
    m_url = url;
    refresh();
    Q_EMIT urlChanged();
}

void DishColor::refresh()
{
    const std::optional<QColor> color = m_dishImages.getColor(m_url);
    // Two empty optionals compare equal, so a photo still without a colour causes no signal.
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

QColor DishColor::readable(const QColor &wanted, const QColor &background, const QColor &first,
                           const QColor &second) const
{
    return Contrast::readable(wanted, background, {first, second});
}
