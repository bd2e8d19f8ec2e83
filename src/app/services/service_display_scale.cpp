/*
 * Turns the display's size into width, height and font factors measured against a reference
 * screen. init picks the reference, stores it with the factors, and only then runs the listeners
 * and emits scaleChanged, so both find the new values in place. Until an init gets usable metrics
 * the 4:3 reference stands and isWideScreen answers true.
 */
#include "service_display_scale.h"

#include <cmath>

#include <QLocale>

#include "support/libs/logger/logger_extension.h"

namespace {
constexpr double kWideAspect = 1.3333333333333333;
constexpr double kSquareAspect = 1;

// Reals print with at least one decimal, like "1080.0" and "1.40625".
QString real(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) &&
        !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}
} // namespace

void ServiceDisplayScale::init(const std::optional<DisplayMetrics> &metrics)
{
    // isEmpty also holds when just one side is zero or less, so the divisions below never meet a
    // zero height. Listeners and the signal are skipped too.
    if (!metrics || metrics->logicalSize.isEmpty()) {
        logE(QStringLiteral("Error init context is Null or not mounted"));
        return;
    }
    const qreal ratio = metrics->devicePixelRatio > 0 ? metrics->devicePixelRatio : 1;
    const QSizeF physical = metrics->logicalSize * ratio;
    logI(QStringLiteral("Display size h[%1] w[%2]")
             .arg(real(physical.height()), real(physical.width())));
    m_defaultSize = chooseDefaultSize(physical, ratio);
    logI(QStringLiteral("Default size Size(%1, %2)")
             .arg(m_defaultSize.width(), 0, 'f', 1)
             .arg(m_defaultSize.height(), 0, 'f', 1));
    // The pixel ratio is in both sizes and cancels out of the factors.
    m_scale.widthScale = physical.width() / m_defaultSize.width();
    m_scale.heightScale = physical.height() / m_defaultSize.height();
    // The smaller factor wins: 1920x1080 at ratio 1 against 1024x768 gives 1.875 and 1.40625, so
    // fonts take 1.40625.
    m_scale.fontScale =
        m_scale.widthScale >= m_scale.heightScale ? m_scale.heightScale : m_scale.widthScale;
    logI(QStringLiteral("ScaleFactor in app w[%1] h[%2] fs[%3]")
             .arg(real(m_scale.widthScale), real(m_scale.heightScale), real(m_scale.fontScale)));
    // A copy: a listener may remove itself.
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners)
        listener();
    Q_EMIT scaleChanged();
}

bool ServiceDisplayScale::isWideScreen() const
{
    // Exact comparison works because both sides of the square reference were multiplied by the
    // same ratio.
    return m_defaultSize.width() != m_defaultSize.height();
}

ServiceDisplayScale::ListenerId ServiceDisplayScale::addListener(Listener listener)
{
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ServiceDisplayScale::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

QSizeF ServiceDisplayScale::chooseDefaultSize(const QSizeF &physical, qreal ratio)
{
    const double aspect = physical.width() / physical.height();
    // 1920x1080 has aspect 1.78, which is 0.44 from 4:3 and 0.78 from square, so it counts as
    // wide; a portrait display falls to square.
    const bool wide = std::abs(aspect - kWideAspect) <= std::abs(aspect - kSquareAspect);
    return (wide ? referenceSizes[0] : referenceSizes[1]) * ratio;
}
