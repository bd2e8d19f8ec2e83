#include "cached_image_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorofuture.h>

#include "app/services/service_dish_images.h"
#include "cached_images.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_failure.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/utils/launch.h"

namespace {

QCoro::Task<> load(CachedImageProvider::Fetch fetch, QPointer<CachedImageResponse> response,
                   QString url, QSize bounds)
{
    try {
        const CachedImageFile file = co_await fetch(url);
        if (!response)
            co_return;
        // The response may be cancelled and deleted while the pool decodes.
        const QFuture<QImage> decoded =
            service<ImageCacheManager>().decodeFileAway(file.path, bounds);
        QImage image = co_await decoded;
        if (response)
            response->succeed(url, std::move(image));
    } catch (const std::exception &e) {
        if (response)
            response->fail(url, errorText(e), imageFailureOf(e));
    }
}

} // namespace

CachedImageProvider::CachedImageProvider(Fetch fetch)
    : m_fetch(std::move(fetch))
{}

void CachedImageProvider::install(QQmlEngine &engine)
{
    engine.addImageProvider(CachedImages::kProviderId, new CachedImageProvider([](QString url) {
                                return service<ImageCacheManager>().getSingleFile(std::move(url));
                            }));
    engine.addImageProvider(CachedImages::kDishProviderId, new CachedImageProvider([](QString url) {
                                return service<ServiceDishImages>().getImageFile(std::move(url));
                            }));
}

QQuickImageResponse *CachedImageProvider::requestImageResponse(const QString &id,
                                                               const QSize &requestedSize)
{
    // Called on Qt Quick's loader thread: the work belongs to the UI thread.
    auto *response = new CachedImageResponse;
    response->moveToThread(qApp->thread());
    const QString url = QUrl::fromPercentEncoding(id.toUtf8());
    QMetaObject::invokeMethod(
        qApp,
        [fetch = m_fetch, response = QPointer<CachedImageResponse>(response), url, requestedSize] {
            if (response)
                launch(load(fetch, response, url, requestedSize));
        },
        Qt::QueuedConnection);
    return response;
}

QQuickTextureFactory *CachedImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void CachedImageResponse::succeed(const QString &url, QImage image)
{
    m_image = std::move(image);
    CachedImages::forgetFailure(url);
    Q_EMIT finished();
}

void CachedImageResponse::fail(const QString &url, const QString &error, ImageFailure kind)
{
    m_error = error;
    CachedImages::recordFailure(url, error, kind);
    Q_EMIT finished();
}
