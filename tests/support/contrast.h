#pragma once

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
};
