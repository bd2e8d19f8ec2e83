#pragma once

#include <QString>

// Price texts of floating-point values (bonus points). Cuts to kopecks instead of rounding,
// the way the terminal prints points.
class ToolsMapper
{
public:
    QString twoAfterDot(double value) const;
    QString roundPrice_twoAfterDot(double value) const;
    QString roundPrice_optionalDot(double value) const;
};
