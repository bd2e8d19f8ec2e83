#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/carousel_auto_scroll.h"
#include "support/tools/tools_event_bus.h"

class ImageCacheManager;
class ServiceAppContext;

// The idle screen between orders: the usable greeting pictures of the stored context turning
// by themselves. A picture that fails to load leaves the rotation: for good when the server
// answered with no picture, else until the context store got it on a later try.
class IdleController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList images READ images NOTIFY imagesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int slideDuration READ slideDuration CONSTANT)

public:
    explicit IdleController(QObject *parent = nullptr);
    IdleController(ImageCacheManager &cache, ServiceAppContext &store, ToolsEventBus &bus,
                   QObject *parent = nullptr);

    QStringList images() const { return m_images; }
    int currentIndex() const { return m_autoScroll.currentIndex(); }
    int slideDuration() const { return int(CarouselAutoScroll::kSlideDuration.count()); }
    CarouselAutoScroll &autoScroll() { return m_autoScroll; }

    // The page view's position, in pages.
    Q_INVOKABLE void onPageChanged(qreal page) { m_autoScroll.onPageChanged(page); }
    // Loads every usable picture ahead of its page.
    Q_INVOKABLE void preload();
    // A page could not show its picture.
    Q_INVOKABLE void onImageFailed(const QString &url, const QString &error);
    // The preload of `url` failed.
    void onPreloadFailed(const QString &url, const std::exception &error);

Q_SIGNALS:
    void imagesChanged();
    void currentIndexChanged();
    void jumpTo(int page);
    void slideTo(int page);

private:
    void rebuild();

    ImageCacheManager &m_cache;
    ServiceAppContext &m_store;
    QStringList m_images;
    CarouselAutoScroll m_autoScroll;
    EventBusSubscription m_contextChanges;
};
