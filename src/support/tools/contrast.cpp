#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double Contrast::relativeLuminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast::ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrast::readable(const QColor &wanted, const QColor &background,
                          std::initializer_list<QColor> others)
{
    if (ratio(wanted, background) >= kText)
        return wanted;
    QColor best = wanted;
    double bestRatio = ratio(wanted, background);
    for (const QColor &other : others) {
        const double otherRatio = ratio(other, background);
        if (otherRatio > bestRatio) {
            best = other;
            bestRatio = otherRatio;
        }
    }
    return best;
}
