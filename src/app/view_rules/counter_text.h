#pragma once

#include <QString>

// The text of a counting number: fixed fractional digits, and a separator between groups of
// three in every run of four or more digits.
class CounterText
{
public:
    static QString format(double value, int decimalPlaces, const QString &separator);
};
