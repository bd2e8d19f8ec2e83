/*
 * Loads dish pictures through the image cache and supplies the background colour that goes with
 * each. The design's mode decides the colour: none, one sampled from a bottom corner of the
 * picture, or a fixed colour written in the mode itself. In the corner modes getImageFile()
 * samples on the pool, stores the colour by URL and posts EventDishImageLoaded; getColor() only
 * looks it up. checkDesign() drops the colours when the mode changes.
 */
#include "service_dish_images.h"

#include <QElapsedTimer>
#include <QFile>
#include <qcoro/qcorofuture.h>

#include "app/libs/orvel_core/models/json_format_error.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/models/events/event_dish_image_loaded.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_decode_error.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/pool_task.h"

namespace {

// "h:mm:ss.uuuuuu", the form the load log line has always had.
QString elapsedText(qint64 nanoseconds)
{
    // 3661000005000 ns are 3661000005 µs, or 3661 whole seconds, and read 1:01:01.000005.
    const qint64 micros = nanoseconds / 1000;
    const qint64 seconds = micros / 1000000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

// QImage::pixel() returns 8 bits per channel, so the deeper formats listed here are refused
// instead of being rounded.
bool hasEightBitChannels(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return false;
    default:
        return true;
    }
}

// The colour of the bottom-left or bottom-right pixel of the picture in the file at `path`.
// Runs on the pool: decoding a large photo would stall the UI thread.
QColor sampleCorner(const ImageDecoder &decoder, const QString &path, bool left)
{
    const QImage image = decoder.decodeFile(path);
    if (!hasEightBitChannels(image.format()))
        throw ImageDecodeError(QStringLiteral("Каналы изображения не 8-битные"));
    // Coordinates start at 0: in an 800x600 picture the left corner is (0, 599) and the right one
    // (799, 599).
    const int x = left ? 0 : image.width() - 1;
    return QColor::fromRgba(image.pixel(x, image.height() - 1));
}

} // namespace

ServiceDishImages::ServiceDishImages(const ServiceOrvelDesign &design, ImageCacheManager &cache,
                                     ToolsEventBus &events)
    : m_design(design)
    , m_cache(cache)
    , m_events(events)
{}

// Compared on use, as nothing here listens for design changes. Colours taken from the left corner
// are wrong for the right one, so a new mode empties the store.
void ServiceDishImages::checkDesign()
{
    const QString mode = m_design.designConfig().backgroundDish.value_or(QString());
    if (mode == m_backgroundMode)
        return;
    m_backgroundMode = mode;
    m_colors.clear();
}

bool ServiceDishImages::isColorMode() const
{
    return m_backgroundMode == kModeColorLeft || m_backgroundMode == kModeColorRight;
}

QCoro::Task<CachedImageFile> ServiceDishImages::getImageFile(QString url)
{
    checkDesign();
    co_return co_await _fetchAndCacheImage(std::move(url));
}

// Goes straight to the cache: no colour is sampled and no event posted.
std::optional<QString> ServiceDishImages::getFileFromCache(const QString &key)
{
    return m_cache.getFileFromCache(key);
}

QCoro::Task<QString> ServiceDishImages::downloadFile(QString url,
                                                     QList<QPair<QString, QString>> headers)
{
    co_return co_await m_cache.downloadFile(std::move(url), std::move(headers));
}

QCoro::Task<CachedImageFile> ServiceDishImages::_fetchAndCacheImage(QString url)
{
    // Includes this load, so a lone one logs a queue of 1. Both ways out below must lower it
    // again.
    ++m_activeFetches;
    QElapsedTimer started;
    started.start();
    try {
        const CachedImageFile file = co_await m_cache.getSingleFile(url);
        if (isColorMode() && !m_colors.contains(url) && QFile::exists(file.path)) {
            // Copied because the member may change while the coroutine is suspended; the copy is
            // compared after the await.
            const QString mode = m_backgroundMode;
            // The job captures its own values and not `this`, so the pool thread never reads the
            // service's members.
            const QFuture<QColor> sampled = runInPool(
                [decoder = m_cache.decoder(), path = file.path, left = mode == kModeColorLeft] {
                    return sampleCorner(*decoder, path, left);
                });
            const QColor color = co_await sampled;
            // Another load of this URL may have stored it meanwhile, or the design changed the
            // mode: the colour is announced once, and only for the mode it was taken for.
            if (m_backgroundMode == mode && !m_colors.contains(url)) {
                // Stored before the event goes out, so that a listener asking getColor() finds it.
                m_colors.insert(url, color);
                m_events.post(EventDishImageLoaded(url));
            }
        }
        logI(QStringLiteral("Конец загрузки изображения. Время[") +
             elapsedText(started.nsecsElapsed()) + QStringLiteral("] Кеш[") +
             (file.fromCache ? QStringLiteral("true") : QStringLiteral("false")) +
             QStringLiteral("] Очередь[") + QString::number(m_activeFetches) +
             QStringLiteral("] url[") + url + QLatin1Char(']'));
        --m_activeFetches;
        co_return file;
    } catch (const std::exception &error) {
        logE(QStringLiteral("Ошибка при загрузке изображения: ") + url, error);
        --m_activeFetches;
        // Logged here, but the caller still has to handle the failure.
        throw;
    }
}

// In the corner modes a URL has no colour until getImageFile() has loaded and sampled it; the
// event tells when to ask again.
std::optional<QColor> ServiceDishImages::getColor(const QString &url)
{
    checkDesign();
    if (m_backgroundMode.isEmpty() || m_backgroundMode == kModeDefault)
        return std::nullopt;
    if (isColorMode()) {
        if (url.isEmpty() || !m_colors.contains(url))
            return std::nullopt;
        return m_colors.value(url);
    }
    // Any other mode is read as a colour text; one that does not parse counts as no colour.
    try {
        return DesignColor::parse(m_backgroundMode).toQColor();
    } catch (const JsonFormatError &) {
        return std::nullopt;
    }
}

// Forgets only the sampled colours, not the picture files. The next load in a corner mode samples
// again and posts the event again.
void ServiceDishImages::clearCache()
{
    m_colors.clear();
}
