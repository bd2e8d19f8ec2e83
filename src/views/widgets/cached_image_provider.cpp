#include "cached_image_provider.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QThreadPool>

#include "app/services/service_dish_images.h"
#include "cached_images.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_decode_error.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/utils/launch.h"

namespace {

// Decodes on a pool thread and hands the outcome back to the UI thread, where the response
// may have been cancelled and deleted meanwhile.
void decodeAway(QPointer<CachedImageResponse> response, QString url, QString path,
                ImageDecoder decoder, QSize bounds)
{
    QThreadPool::globalInstance()->start([response, url, path, decoder, bounds] {
        QImage image;
        QString error;
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw ImageDecodeError(file.errorString());
            image = decoder.decode(file.readAll(), bounds);
        } catch (const std::exception &e) {
            error = errorText(e);
        }
        QMetaObject::invokeMethod(
            qApp,
            [response, url, image = std::move(image), error] {
                if (!response)
                    return;
                if (error.isEmpty())
                    response->succeed(url, image);
                else
                    response->fail(url, error);
            },
            Qt::QueuedConnection);
    });
}

QCoro::Task<> load(CachedImageProvider::Fetch fetch, QPointer<CachedImageResponse> response,
                   QString url, QSize bounds)
{
    try {
        const CachedImageFile file = co_await fetch(url);
        if (response)
            decodeAway(response, url, file.path, service<ImageCacheManager>().decoder(), bounds);
    } catch (const std::exception &e) {
        if (response)
            response->fail(url, errorText(e));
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

void CachedImageResponse::fail(const QString &url, const QString &error)
{
    m_error = error;
    CachedImages::recordFailure(url, error);
    Q_EMIT finished();
}
