/*
 * Serves pictures by URL from the disk cache, or downloads, checks and stores them first.
 * loadImage() gets a file through getSingleFile(), which looks in the cache, then joins or starts
 * a download, and has the file decoded on the pool. Decoding and file writing of a download happen
 * on the pool, while the cache's bookkeeping stays with the coroutines that call m_disk.
 * m_downloads holds one future per URL under way, and fetchShared() removes it when the download
 * ends.
 */
#include "image_cache_manager.h"

#include <QImageReader>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include "image_address_error.h"
#include "image_decode_error.h"
#include "image_store_error.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/rest/http_client_builder.h"
#include "support/utils/launch.h"
#include "support/utils/pool_task.h"

namespace {

// The network manager would also open files, resources and inline data for other schemes.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

const QList<QPair<QString, QString>> &ImageCacheManager::acceptImageHeaders()
{
    static const QList<QPair<QString, QString>> headers{
        {QStringLiteral("Accept"), QStringLiteral("image/png,image/bmp,image/jpg,image/tiff,"
                                                  "image/gif,image/jpeg,image/webp")}};
    return headers;
}

ImageCacheManager::ImageCacheManager(QNetworkAccessManager &network, QString directory)
    : ImageCacheManager(network, std::move(directory), Limits{})
{}

// Building m_disk already reads the directory and evicts down to the limit, so the cache is usable
// once the constructor returns. A null decoder is replaced by one made from the limits. The one
// client serves all downloads and carries their size cap and deadline.
ImageCacheManager::ImageCacheManager(QNetworkAccessManager &network, QString directory,
                                     Limits limits, std::shared_ptr<const ImageDecoder> decoder)
    : m_disk(std::move(directory), limits.maxCacheBytes)
    , m_decoder(decoder ? std::move(decoder)
                        : std::make_shared<const ImageDecoder>(limits.maxAllocationMb))
    , m_client(HttpClientBuilder::instanceHttpClient(network, {}, {}))
{
    m_client->setMaxResponseBytes(limits.maxDownloadBytes);
    m_client->setDeadline(limits.downloadDeadline);
    // Also bounds what Qt's own readers allocate for any picture of the process.
    QImageReader::setAllocationLimit(limits.maxAllocationMb);
}

ImageCacheManager::~ImageCacheManager() = default;

std::optional<QString> ImageCacheManager::getFileFromCache(const QString &url)
{
    // A hit also counts as a use and moves the file to the back of the eviction order.
    return m_disk.find(url);
}

QCoro::Task<QString> ImageCacheManager::downloadFile(QString url,
                                                     QList<QPair<QString, QString>> headers)
{
    HttpRequestOptions request;
    request.uri = QUrl(url);
    // Checked before anything is sent; the refusal is logged here because the HTTP client never
    // sees this request.
    if (!isWebAddress(request.uri)) {
        const ImageAddressError error(QStringLiteral("Адрес изображения не http(s)"));
        logE(QStringLiteral("Изображение не загружаем url[") + url + QLatin1Char(']'), error);
        throw error;
    }
    request.headers = std::move(headers);
    const HttpResponse response = co_await m_client->send(std::move(request));
    // The pool job below gets its own copies: the shared decoder, the bytes, the target path and
    // the result of the size check. It therefore reads none of m_disk's state from another thread.
    const qint64 size = response.body.size();
    // Checked and written on the pool: the picture is dropped where it was decoded (freeing a
    // full-screen picture cost the UI thread more than a frame's worth of unmapping), and the
    // write waits for the disk there.
    const QFuture<bool> stored =
        runInPool([decoder = m_decoder, bytes = response.body, path = m_disk.pathFor(url),
                   fits = size <= m_disk.maxBytes()] {
            // Decoding comes first and throws for a bad picture, so refused bytes never reach the
            // disk.
            decoder->decode(bytes);
            return fits && ImageDiskCache::write(path, bytes);
        });
    bool written = false;
    try {
        // An exception thrown in the pool job comes out here, at the await.
        written = co_await stored;
    } catch (const ImageDecodeError &error) {
        // The HTTP client logged a success: this line tells why the picture is still refused.
        logE(QStringLiteral("Изображение отклонено url[") + url + QLatin1Char(']'), error);
        throw;
    }
    // False stands for two cases: the picture alone is larger than the whole cache, or the file
    // could not be written.
    if (!written)
        throw ImageStoreError(QStringLiteral("Не удалось сохранить изображение в кеш"));
    // Only now does the file count as cached. It is the most recently used and no larger than the
    // limit, so the eviction this may cause removes other files first.
    co_return m_disk.adopt(url, size);
}

QCoro::Task<CachedImageFile> ImageCacheManager::getSingleFile(QString url)
{
    if (std::optional<QString> path = getFileFromCache(url))
        co_return CachedImageFile{*path, true};
    // value() gives an empty future for an unknown URL; the branch below replaces it before it is
    // awaited.
    QFuture<QString> future = m_downloads.value(url);
    if (!m_downloads.contains(url)) {
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        future = promise->future();
        // Entered before the launch: a refused address can fail without ever suspending, and
        // fetchShared() must then find the entry to remove it.
        m_downloads.insert(url, future);
        launch(fetchShared(url, std::move(promise)));
    }
    const QString path = co_await future;
    // Every caller that waited for the download gets false here, including those that joined it; a
    // later request finds the file and gets true.
    co_return CachedImageFile{path, false};
}

QCoro::Task<> ImageCacheManager::fetchShared(QString url,
                                             std::shared_ptr<QPromise<QString>> promise)
{
    try {
        const QString path = co_await downloadFile(url, acceptImageHeaders());
        promise->addResult(path);
    } catch (...) {
        // Stored in the promise, so each waiting caller has the same exception rethrown at its own
        // await.
        promise->setException(std::current_exception());
    }
    // Removed before finish(), which may resume waiters. One that asks again after a failure must
    // start a new download and not find the failed future.
    m_downloads.remove(url);
    promise->finish();
}

QCoro::Task<QImage> ImageCacheManager::loadImage(QString url, QSize bounds)
{
    const CachedImageFile file = co_await getSingleFile(url);
    const QFuture<QImage> decoded = decodeFileAway(file.path, bounds);
    co_return co_await decoded;
}

QFuture<QImage> ImageCacheManager::decodeFileAway(QString path, QSize bounds) const
{
    // The job holds the decoder and not this manager. Reading the file happens on the pool too.
    return runInPool([decoder = m_decoder, path = std::move(path), bounds] {
        return decoder->decodeFile(path, bounds);
    });
}

void ImageCacheManager::emptyCache()
{
    // Downloads under way go on and enter the emptied cache when they finish.
    m_disk.clear();
}
