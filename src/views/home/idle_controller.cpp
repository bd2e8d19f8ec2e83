#include "idle_controller.h"

#include <QPointer>

#include "app/models/events/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_failure.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"
#include "views/widgets/cached_images.h"

namespace {

QCoro::Task<> preloadOne(ImageCacheManager &cache, QPointer<IdleController> idle, QString url)
{
    try {
        co_await cache.getSingleFile(url);
    } catch (const std::exception &error) {
        if (idle)
            idle->onPreloadFailed(url, error);
    }
}

} // namespace

IdleController::IdleController(ImageCacheManager &cache, ServiceAppContext &store,
                               ToolsEventBus &bus, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_store(store)
{
    connect(&m_autoScroll, &CarouselAutoScroll::currentIndexChanged, this,
            &IdleController::currentIndexChanged);
    connect(&m_autoScroll, &CarouselAutoScroll::jumpTo, this, &IdleController::jumpTo);
    connect(&m_autoScroll, &CarouselAutoScroll::slideTo, this, &IdleController::slideTo);
    m_contextChanges = EventBusSubscription(
        bus.subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) {
            rebuild();
            preload();
        }));
    rebuild();
    m_autoScroll.start();
}

void IdleController::rebuild()
{
    const QStringList images = m_store.getGreetingPromoImages();
    m_autoScroll.setCount(int(images.size()));
    if (images == m_images)
        return;
    m_images = images;
    Q_EMIT imagesChanged();
}

void IdleController::preload()
{
    for (const QString &url : std::as_const(m_images))
        launch(preloadOne(m_cache, this, url));
}

void IdleController::onPreloadFailed(const QString &url, const std::exception &error)
{
    logE(QStringLiteral("Failed show ") + url, error);
    ServiceAppContext &store = m_store;
    if (store.isFailedImageUrl(url))
        return;
    store.addFailedImageUrl(url, imageFailureOf(error));
}

void IdleController::onImageFailed(const QString &url, const QString &error)
{
    logE(QStringLiteral("errorWidget ") + url, error);
    ServiceAppContext &store = m_store;
    if (store.isFailedImageUrl(url))
        return;
    store.addFailedImageUrl(url, CachedImages::failureKindOf(url));
}
