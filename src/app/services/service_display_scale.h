#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QObject>
#include <QSizeF>

#include "display_scale.h"

// What the root view knows about its display: the logical size and the device pixel ratio.
struct DisplayMetrics
{
    QSizeF logicalSize;
    qreal devicePixelRatio = 1;
};

// Screens are laid out in units of a reference screen (4:3 landscape or square, whichever is
// nearer the display's aspect) and scaled to the real display by width, height and font
// factors.
class ServiceDisplayScale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DisplayScale scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(bool isWideScreen READ isWideScreen NOTIFY scaleChanged)

public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    static inline const std::vector<QSizeF> referenceSizes{{1024, 768}, {768, 768}};

    // Absent metrics stand for a root view that is not mounted: the factors stay as they are.
    void init(const std::optional<DisplayMetrics> &metrics);

    double scaleW(double n) const { return n * m_scale.widthScale; }
    double scaleH(double n) const { return n * m_scale.heightScale; }
    double scaleF(double n) const { return n * m_scale.fontScale; }
    bool isWideScreen() const;
    QSizeF defaultSize() const { return m_defaultSize; }
    DisplayScale scale() const { return m_scale; }

    // Listeners run after every init, in the order they were added.
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

Q_SIGNALS:
    void scaleChanged();

private:
    static QSizeF chooseDefaultSize(const QSizeF &physical, qreal ratio);

    QSizeF m_defaultSize = referenceSizes.front();
    DisplayScale m_scale;
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextListenerId = 0;
};
