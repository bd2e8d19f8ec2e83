#pragma once

#include <optional>

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <qcoro/qcorotask.h>

#include "support/libs/images/cached_image_file.h"

class ImageCacheManager;
class ServiceOrvelDesign;
class ToolsEventBus;

// The image source of the dish photos: serves them through the shared image cache and, when
// the design's "background_dish" asks for it, takes each photo's bottom corner colour for the
// card behind it, decoding on the thread pool.
class ServiceDishImages
{
public:
    static inline const QString kModeDefault = QStringLiteral("default");
    static inline const QString kModeColorLeft = QStringLiteral("color_left");
    static inline const QString kModeColorRight = QStringLiteral("color_right");

    // `design` names the mode; a colour taken is announced on `events`.
    ServiceDishImages(const ServiceOrvelDesign &design, ImageCacheManager &cache,
                      ToolsEventBus &events);

    // The photo's file, cached or downloaded; its colour is taken on the way in a colour mode.
    // Throws what the download or the decoding threw.
    QCoro::Task<CachedImageFile> getImageFile(QString url);
    std::optional<QString> getFileFromCache(const QString &key);
    QCoro::Task<QString> downloadFile(QString url, QList<QPair<QString, QString>> headers);

    // The card colour for the photo at `url` under the current mode, or nothing for the
    // style's default.
    std::optional<QColor> getColor(const QString &url);
    // Forgets the taken colours; the photos stay in the image cache.
    void clearCache();

    int activeFetches() const { return m_activeFetches; }

private:
    void checkDesign();
    bool isColorMode() const;
    QCoro::Task<CachedImageFile> _fetchAndCacheImage(QString url);

    const ServiceOrvelDesign &m_design;
    ImageCacheManager &m_cache;
    ToolsEventBus &m_events;
    QHash<QString, QColor> m_colors;
    QString m_backgroundMode;
    int m_activeFetches = 0;
};
