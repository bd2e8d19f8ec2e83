/*
 * Walks the text once, opening a run whenever the digit state flips: "ab12" gives {0, 2, false}
 * and {2, 2, true}.
 */
#include "digit_runs.h"

QList<DigitRuns::Run> DigitRuns::split(const QString &text)
{
    QList<Run> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = text.at(i).isDigit();
        if (runs.isEmpty() || runs.last().digits != digit)
            runs.append(Run{i, 0, digit});
        ++runs.last().length;
    }
    return runs;
}
