#pragma once

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/carousel_auto_scroll.h"
#include "promo_pages_model.h"
#include "support/libs/images/image_failure.h"
#include "views/view_refresh.h"

class ImageCacheManager;
class ServiceAppContext;
class ServiceOrvelDesign;

// The promotion bar of the stored order: its pages (dish groups first, then each promotion)
// turning by themselves while the bar is shown and has more than one page. A promotion whose
// picture fails to load leaves the bar: for good when the server answered with no picture,
// else until the context store got it on a later try.
class PromoBarController : public QObject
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
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int slideDuration READ slideDuration CONSTANT)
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
    int currentIndex() const { return m_autoScroll.currentIndex(); }
    int slideDuration() const { return int(CarouselAutoScroll::kSlideDuration.count()); }
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    CarouselAutoScroll &autoScroll() { return m_autoScroll; }

    // The page view's position, in pages.
    Q_INVOKABLE void onPageChanged(qreal page) { m_autoScroll.onPageChanged(page); }
    // Loads every cover and dish photo into the image cache ahead of its page.
    Q_INVOKABLE void preload();
    // A promotion card could not show its picture.
    Q_INVOKABLE void onImageFailed(const QString &url, const QString &error);
    // The preload of a promotion's picture failed.
    void onPreloadFailed(const QString &url, const std::exception &error);

Q_SIGNALS:
    void countChanged();
    void currentIndexChanged();
    void shownChanged();
    void jumpTo(int page);
    void slideTo(int page);

private:
    void rebuild();
    void updateTurning();
    // Puts `url` on the failed list once; the store has the screen rebuilt without its
    // promotion.
    void dropPromotionImage(const QString &url, ImageFailure kind);

    ImageCacheManager &m_cache;
    ServiceAppContext &m_store;
    const ServiceOrvelDesign &m_design;
    PromoPagesModel m_pages;
    CarouselAutoScroll m_autoScroll;
    int m_promotionCount = 0;
    bool m_shown = false;
    QStringList m_coverUrls;
    QStringList m_dishUrls;
    // Asked of the cache once each; a later context with the same pictures costs nothing.
    QSet<QString> m_preloaded;
    ViewRefresh m_refresh;
};
