/*
 * Formats the number as plain fixed-point text, then copies it run by run, adding separators only
 * inside the longer digit runs.
 */
#include "counter_text.h"

QString CounterText::format(double value, int decimalPlaces, const QString &separator)
{
    const QString plain = QString::number(value, 'f', decimalPlaces);
    QString out;
    qsizetype i = 0;
    while (i < plain.size()) {
        if (!plain[i].isDigit()) {
            out += plain[i++];
            continue;
        }
        qsizetype end = i;
        while (end < plain.size() && plain[end].isDigit())
            ++end;
        const qsizetype length = end - i;
        for (qsizetype k = i; k < end; ++k) {
            // Counted from the run's end: in 1234567 a separator goes before the 2 and the 5,
            // where 6 and 3 digits remain.
            if (length >= 4 && k > i && (end - k) % 3 == 0)
                out += separator;
            out += plain[k];
        }
        i = end;
    }
    return out;
}
