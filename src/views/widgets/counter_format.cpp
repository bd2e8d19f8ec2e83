#include "counter_format.h"

#include "app/tools/counter_text.h"

QString CounterFormat::text(double value, int decimalPlaces, const QString &separator) const
{
    return CounterText::format(value, decimalPlaces, separator);
}
