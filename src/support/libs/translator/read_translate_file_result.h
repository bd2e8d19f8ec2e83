#pragma once

#include <QList>
#include <QString>

#include "translate_row.h"

struct ReadTranslateFileResult
{
    QList<TranslateRow> rows;
    // Meant for lines that cannot be read; this reader reads every line, so it stays empty.
    QString error;
};
