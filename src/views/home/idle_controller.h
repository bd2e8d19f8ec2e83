#pragma once

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "support/tools/tools_event_bus.h"
#include "views/widgets/picture_carousel.h"

// The idle screen between orders: the usable greeting pictures of the stored context turning
// by themselves. A picture that fails to load leaves the rotation.
class IdleController : public PictureCarousel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList images READ images NOTIFY imagesChanged)
    // Per picture of `images`: its address while it is on the page in view or on one beside it,
    // else empty.
    Q_PROPERTY(QStringList keptImages READ keptImages NOTIFY keptImagesChanged)

public:
    explicit IdleController(QObject *parent = nullptr);
    IdleController(ImageCacheManager &cache, ServiceAppContext &store, ToolsEventBus &bus,
                   QObject *parent = nullptr);

    QStringList images() const { return m_images; }
    QStringList keptImages() const;

    // Loads every usable picture ahead of its page.
    Q_INVOKABLE void preload();
    // A page could not show its picture.
    Q_INVOKABLE void onImageFailed(const QString &url, const QString &error)
    {
        dropUnshown(url, error);
    }
    void onPreloadFailed(const QString &url, const std::exception &error) override
    {
        dropUnloaded(url, error);
    }

Q_SIGNALS:
    void imagesChanged();
    void keptImagesChanged();

private:
    void rebuild();

    const ServiceAppContext &m_store;
    QStringList m_images;
    EventBusSubscription m_contextChanges;
};
