/*
 * Turns an image request from Qt Quick into a fetch followed by a decode. The request arrives on
 * the loader thread, and a queued call moves the work to the UI thread, where a coroutine awaits
 * both steps. The outcome is stored in the response and in the shared failure table before the
 * finish is announced.
 */
#include "cached_image_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <qcoro/qcorofuture.h>

#include "cached_images.h"
#include "support/libs/images/image_failure.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"

namespace {

QCoro::Task<> load(CachedImageProvider::Fetch fetch, CachedImageProvider::Decode decode,
                   QPointer<CachedImageResponse> response, QString url, QSize bounds)
{
    try {
        const CachedImageFile file = co_await fetch(url);
        // Nobody wants the picture any more, so the decoding is skipped; the fetch has already
        // run.
        if (!response)
            co_return;
        // The response may be cancelled and deleted while the pool decodes.
        const QFuture<QImage> decoded = decode(file.path, bounds);
        QImage image = co_await decoded;
        if (response)
            response->succeed(url, std::move(image));
    } catch (const std::exception &e) {
        if (response)
            response->fail(url, errorText(e), imageFailureOf(e));
    }
}

} // namespace

CachedImageProvider::CachedImageProvider(Fetch fetch, Decode decode)
    : m_fetch(std::move(fetch))
    , m_decode(std::move(decode))
{}

QQuickImageResponse *CachedImageProvider::requestImageResponse(const QString &id,
                                                               const QSize &requestedSize)
{
    // Called on Qt Quick's loader thread: the work belongs to the UI thread.
    auto *response = new CachedImageResponse;
    // Must be done here, by the thread that created the object. From then on its deletion and the
    // QPointer tests happen on one thread.
    response->moveToThread(qApp->thread());
    // Undoes the encoding of the image source, so "a%2Fb" becomes "a/b" again.
    const QString url = QUrl::fromPercentEncoding(id.toUtf8());
    // The callables are copied into the queued call, so it does not touch the provider.
    QMetaObject::invokeMethod(
        qApp,
        [fetch = m_fetch, decode = m_decode, response = QPointer<CachedImageResponse>(response),
         url, requestedSize] {
            if (response)
                launch(load(fetch, decode, response, url, requestedSize));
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
    // Updated before finished(), so whoever reacts to the signal no longer finds the old failure.
    CachedImages::forgetFailure(url);
    Q_EMIT finished();
}

void CachedImageResponse::fail(const QString &url, const QString &error, ImageFailure kind)
{
    m_error = error;
    CachedImages::recordFailure(url, error, kind);
    Q_EMIT finished();
}
