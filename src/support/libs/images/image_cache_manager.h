#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <qcoro/qcorotask.h>

#include "cached_image_file.h"
#include "image_decoder.h"
#include "image_disk_cache.h"

class HttpClient;
class QNetworkAccessManager;

// The one source of network pictures: a URL is downloaded once through the logged HTTP client
// and then served from the bounded disk cache, also after a restart and while offline. Only
// http and https addresses are fetched, and only bytes that decoded as a picture enter the
// cache; the decoding runs on the thread pool. Downloads are capped in size and time.
class ImageCacheManager
{
public:
    struct Limits
    {
        qint64 maxCacheBytes = 256LL * 1024 * 1024;
        qint64 maxDownloadBytes = 16LL * 1024 * 1024;
        int maxAllocationMb = ImageDecoder::kMaxAllocationMb;
        // The whole download, however steadily its bytes trickle in.
        std::chrono::milliseconds downloadDeadline = std::chrono::seconds(30);
    };

    // What a picture request asks for: the formats the screen can show.
    static const QList<QPair<QString, QString>> &acceptImageHeaders();

    ImageCacheManager(QNetworkAccessManager &network, QString directory);
    // `decoder` replaces the one made from the limits, for a test that watches the decoding.
    ImageCacheManager(QNetworkAccessManager &network, QString directory, Limits limits,
                      std::shared_ptr<const ImageDecoder> decoder = nullptr);
    ~ImageCacheManager();

    // The cached file of `url`, or nothing.
    std::optional<QString> getFileFromCache(const QString &url);
    // Downloads `url` with `headers` into the cache and returns the file. Throws
    // ImageAddressError for an address that is not http(s) (nothing is opened), HttpFailure
    // when the download fails, ImageDecodeError when the bytes are no usable picture and
    // ImageStoreError when the disk does not take them.
    QCoro::Task<QString> downloadFile(QString url, QList<QPair<QString, QString>> headers);
    // The cached file, else one download shared by every caller asking meanwhile.
    QCoro::Task<CachedImageFile> getSingleFile(QString url);
    // The picture of `url`, from the cache or the network, decoded to fit `bounds`.
    QCoro::Task<QImage> loadImage(QString url, QSize bounds = {});
    // Removes every cached file.
    void emptyCache();

    // Shared, so that a decoding under way on the pool outlives the manager.
    std::shared_ptr<const ImageDecoder> decoder() const { return m_decoder; }
    // The picture of the file at `path`, decoded on the thread pool.
    QFuture<QImage> decodeFileAway(QString path, QSize bounds = {}) const;
    const ImageDiskCache &diskCache() const { return m_disk; }

private:
    QCoro::Task<> fetchShared(QString url, std::shared_ptr<QPromise<QString>> promise);

    ImageDiskCache m_disk;
    std::shared_ptr<const ImageDecoder> m_decoder;
    std::shared_ptr<HttpClient> m_client;
    QHash<QString, QFuture<QString>> m_downloads;
};
