#include "idle_controller.h"

#include "app/models/events/event_app_context_changed.h"
#include "app/services/service_app_context.h"

IdleController::IdleController(ImageCacheManager &cache, ServiceAppContext &store,
                               ToolsEventBus &bus, QObject *parent)
    : PictureCarousel(cache, store, RepeatedFailure::logged, parent)
    , m_store(store)
{
    m_contextChanges = EventBusSubscription(
        bus.subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) {
            rebuild();
            preload();
        }));
    rebuild();
    autoScroll().start();
}

void IdleController::rebuild()
{
    const QStringList images = m_store.getGreetingPromoImages();
    autoScroll().setCount(int(images.size()));
    if (images == m_images)
        return;
    m_images = images;
    Q_EMIT imagesChanged();
}

void IdleController::preload()
{
    for (const QString &url : std::as_const(m_images))
        preloadPicture(url);
}
