#pragma once

#include <QString>

#include "app/models/app_context/rounding_rule.h"
#include "support/json/decimal.h"

// Price texts of exact amounts as the terminal prints them: blanks between thousands, two
// fractional digits or none, and the whole-unit rounding of the order total.
class ToolsMapperDecimal
{
public:
    // The plain text padded to at least two fractional digits; longer fractions are kept.
    QString twoAfterDot(const Decimal &value) const;
    // As twoAfterDot, with the integer part grouped by three with blanks.
    QString roundPrice_twoAfterDot(const Decimal &value) const;
    // As roundPrice_twoAfterDot, without the fraction when it is zero.
    QString roundPrice_optionalDot(const Decimal &value) const;
    // 2 when the value rounded to kopecks has kopecks, else 0.
    int decimalPlaces(const Decimal &value) const;
    Decimal roundByRule(const Decimal &value, RoundingRule rule) const;

    // Shared with the floating-point mapper, which formats the same texts.
    static QString padTwoAfterDot(const QString &plain);
    static QString groupThousands(const QString &twoAfterDot);
    static QString dropZeroFraction(const QString &grouped);
};
