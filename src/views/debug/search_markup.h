#pragma once

#include <QString>

// Marks every case-insensitive occurrence of the search in a text as bold on red. The result is
// rich text built here from the escaped text, so nothing in the text itself is ever read as
// markup.
class SearchMarkup
{
public:
    static QString highlight(const QString &text, const QString &search);
};
