/*
 * Searches the raw text and escapes each piece afterwards, so a search for "amp" can't match
 * inside an escaped "&amp;".
 */
#include "search_markup.h"

namespace {

QString escaped(const QString &text)
{
    // Escaping comes first; otherwise the inserted <br> would be escaped too.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

} // namespace

QString SearchMarkup::highlight(const QString &text, const QString &search)
{
    // An empty search would match everywhere without advancing, and the loop would never end.
    if (search.isEmpty())
        return escaped(text);
    QString html;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(search, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        html += escaped(text.mid(from, at - from));
        html += QLatin1String("<span style=\"background-color:#F44336\"><b>") +
                escaped(text.mid(at, search.size())) + QLatin1String("</b></span>");
        from = at + search.size();
    }
    return html + escaped(text.mid(from));
}
