/*
 * Lets QML format a counter's number by handing it to CounterText.
 */
#include "counter_format.h"

#include "app/view_rules/counter_text.h"

QString CounterFormat::text(double value, int decimalPlaces, const QString &separator) const
{
    return CounterText::format(value, decimalPlaces, separator);
}
