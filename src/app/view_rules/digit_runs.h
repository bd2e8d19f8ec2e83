#pragma once

#include <QList>
#include <QString>

// A text cut into its runs of digits and the runs between them, so numbers can be drawn in
// another colour than the words around them.
struct DigitRuns
{
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool digits = false;

        bool operator==(const Run &) const = default;
    };

    // Runs in text order, covering the whole text; none for an empty text.
    static QList<Run> split(const QString &text);
};
