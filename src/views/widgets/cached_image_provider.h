#pragma once

#include <functional>

#include <QFuture>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <qcoro/qcorotask.h>

#include "support/libs/images/cached_image_file.h"
#include "support/libs/images/image_failure.h"

class QQmlEngine;

// Serves "image://cached/<percent-encoded URL>" from the shared image cache, and
// "image://dish/<percent-encoded URL>" through the dish-image service, which fills the same
// cache and takes the photo's colour for the card behind it on the way. The cache and
// the network run on the UI thread like every service; the decoding runs on the thread pool,
// so that a full-screen picture never stalls an animation.
//
// Chosen over handing Qt Quick a network access manager with a QNetworkDiskCache: that cache
// stores whatever the server sent, torn or not, before anything decoded it, bypasses the HTTP
// client's log lines and caps, and leaves the decoder's memory unbounded per picture.
class CachedImageProvider : public QQuickAsyncImageProvider
{
public:
    // Where a picture's file comes from; throws what the download or the decoding threw.
    using Fetch = std::function<QCoro::Task<CachedImageFile>(QString url)>;
    // Decodes a fetched file on the thread pool, scaled within `bounds` when they are valid.
    using Decode = std::function<QFuture<QImage>(QString path, QSize bounds)>;

    CachedImageProvider(Fetch fetch, Decode decode);

    // Adds both providers to `engine`, over the registry's image cache and dish-image service
    // (looked up per request: a test's engine may come before its services); every engine that
    // shows network pictures needs them.
    static void install(QQmlEngine &engine);

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

private:
    Fetch m_fetch;
    Decode m_decode;
};

// One request of the provider. It always finishes: with the picture, or with the error of the
// download (which the HTTP client bounds in size and time) or of the decoding.
class CachedImageResponse : public QQuickImageResponse
{
public:
    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }

    void succeed(const QString &url, QImage image);
    void fail(const QString &url, const QString &error, ImageFailure kind);

private:
    QImage m_image;
    QString m_error;
};
