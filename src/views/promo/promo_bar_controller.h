#pragma once

#include <QtQml/qqmlregistration.h>

#include "promo_pages_model.h"
#include "views/view_refresh.h"
#include "views/widgets/picture_carousel.h"

class ServiceOrvelDesign;

// The promotion bar of the stored order: its pages (dish groups first, then each promotion)
// turning by themselves while the bar is shown and has more than one page. A promotion whose
// picture fails to load leaves the bar.
class PromoBarController : public PictureCarousel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PromoPagesModel *pages READ pages CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int promotionCount READ promotionCount NOTIFY countChanged)
    // Where the view starts: the same page ten rounds in, so it can also be swiped backwards.
    Q_PROPERTY(int initialPage READ initialPage NOTIFY countChanged)
    // Where the view stands after a new layout: the current picture in the start round.
    Q_PROPERTY(int keptPage READ keptPage NOTIFY currentIndexChanged)
    // The view is on screen: only then does the bar turn.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit PromoBarController(QObject *parent = nullptr);
    PromoBarController(ImageCacheManager &cache, ServiceAppContext &store,
                       const ServiceOrvelDesign &design, const ToolsMapperDecimal &mapper,
                       ToolsEventBus &bus, QObject *parent = nullptr);

    PromoPagesModel *pages() { return &m_pages; }
    int count() const { return m_pages.pageCount(); }
    int promotionCount() const { return m_promotionCount; }
    int initialPage() const { return count() > 1 ? 10 * count() : 0; }
    int keptPage() const { return initialPage() + qMin(currentIndex(), qMax(0, count() - 1)); }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // Loads every cover and dish photo into the image cache ahead of its page.
    Q_INVOKABLE void preload();
    // A promotion card could not show its picture.
    Q_INVOKABLE void onImageFailed(const QString &url, const QString &error)
    {
        dropUnshown(url, error);
    }
    // The preload of a promotion's picture failed.
    void onPreloadFailed(const QString &url, const std::exception &error) override
    {
        dropUnloaded(url, error);
    }

Q_SIGNALS:
    void countChanged();
    void shownChanged();

private:
    void rebuild();
    void updateTurning();

    const ServiceAppContext &m_store;
    const ServiceOrvelDesign &m_design;
    PromoPagesModel m_pages;
    int m_promotionCount = 0;
    bool m_shown = false;
    QStringList m_coverUrls;
    QStringList m_dishUrls;
    // Asked of the cache once each; a later context with the same pictures costs nothing.
    ViewRefresh m_refresh;
};
