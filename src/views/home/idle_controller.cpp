/*
 * Feeds the picture carousel from the greeting pictures of the stored context. A context change
 * rebuilds the list and then preloads it; the constructor only rebuilds and starts the scrolling,
 * leaving the first preload to a caller of preload().
 */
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
    connect(this, &PictureCarousel::currentIndexChanged, this, &IdleController::keptImagesChanged);
    connect(this, &IdleController::imagesChanged, this, &IdleController::keptImagesChanged);
    rebuild();
    autoScroll().start();
}

QStringList IdleController::keptImages() const
{
    QStringList kept;
    kept.reserve(m_images.size());
    for (int i = 0; i < m_images.size(); ++i) {
        // Places match those of images(), so pictures away from the current page become empty
        // strings instead of being left out.
        const bool beside = CarouselAutoScroll::isBeside(i, currentIndex(), int(m_images.size()));
        kept.append(beside ? m_images.at(i) : QString());
    }
    return kept;
}

void IdleController::rebuild()
{
    const QStringList images = m_store.getGreetingPromoImages();
    // Set before the comparison, so the count is passed on even when the list is unchanged.
    autoScroll().setCount(int(images.size()));
    if (images == m_images)
        return;
    m_images = images;
    Q_EMIT imagesChanged();
}

void IdleController::preload()
{
    preloadPictures(m_images);
}
