#pragma once

#include <initializer_list>

#include <QColor>

// How well one colour stands out from another, by the WCAG formula: 1 (the same) to 21 (black
// on white).
class Contrast
{
public:
    // Texts in general, and texts the design subdues on purpose (a zero value, an inactive
    // tile).
    static constexpr double kText = 3.0;
    static constexpr double kSubdued = 1.5;

    static double relativeLuminance(const QColor &colour);
    static double ratio(const QColor &a, const QColor &b);

    // `wanted` when it stands out from `background` as a text must; otherwise whichever of
    // `others` stands out most. For texts on a colour known only at run time (a dish photo's).
    static QColor readable(const QColor &wanted, const QColor &background,
                           std::initializer_list<QColor> others);
};
