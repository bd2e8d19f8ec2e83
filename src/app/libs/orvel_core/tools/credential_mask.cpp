/*
 * Replaces the values of known credential keys in JSON text with a fixed mask, scanning characters
 * instead of parsing. For each key, mask() finds its quoted name, checks that a colon follows,
 * lets valueEnd measure the value and overwrites that span, leaving the rest of the text as it
 * was.
 */
#include "credential_mask.h"

#include <QStringList>

namespace {

// Names are matched whole and case-sensitively, quotes included, so "api_key" does not match
// inside "yandex_web_api_key".
const QStringList kCredentialKeys{
    QStringLiteral("app_metrica_key"),
    QStringLiteral("click_house_password"),
    QStringLiteral("api_key"),
    QStringLiteral("yandex_web_api_key"),
    QStringLiteral("intercom_ios_api_key"),
    QStringLiteral("intercom_android_api_key"),
};

qsizetype skipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The end (exclusive) of the string literal that starts at `i` (a quote).
qsizetype stringEnd(const QString &text, qsizetype i)
{
    // A backslash skips the character after it, so an escaped quote does not end the literal:
    // "a\"b" starting at 0 ends at 6. An unterminated literal runs to the end of the text.
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == QLatin1Char('"'))
            return i + 1;
    }
    return text.size();
}

// The end (exclusive) of the JSON value that starts at `i`.
qsizetype valueEnd(const QString &text, qsizetype i)
{
    if (i >= text.size())
        return i;
    const QChar first = text.at(i);
    if (first == QLatin1Char('"'))
        return stringEnd(text, i);
    if (first == QLatin1Char('{') || first == QLatin1Char('[')) {
        int depth = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            // Strings are jumped over whole, so brackets inside them do not disturb the depth.
            if (c == QLatin1Char('"')) {
                i = stringEnd(text, i);
                continue;
            }
            if (c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if ((c == QLatin1Char('}') || c == QLatin1Char(']')) && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('}') &&
           text.at(i) != QLatin1Char(']') && !text.at(i).isSpace())
        ++i;
    return i;
}

} // namespace

namespace CredentialMask {

QString mask(const QString &jsonText)
{
    QString text = jsonText;
    const QString quotedMask = QLatin1Char('"') + kMask + QLatin1Char('"');
    for (const QString &key : kCredentialKeys) {
        const QString quotedKey = QLatin1Char('"') + key + QLatin1Char('"');
        qsizetype from = 0;
        while ((from = text.indexOf(quotedKey, from)) >= 0) {
            // Only a key stands before a colon; the same text as a value is left alone.
            const qsizetype colon = skipBlanks(text, from + quotedKey.size());
            if (colon >= text.size() || text.at(colon) != QLatin1Char(':')) {
                from += quotedKey.size();
                continue;
            }
            const qsizetype start = skipBlanks(text, colon + 1);
            const qsizetype end = valueEnd(text, start);
            // Whatever the value's type, a quoted string takes its place, so valid JSON stays
            // valid. In {"api_key": 12} the value spans 12 to 14, and the closing brace is kept.
            text.replace(start, end - start, quotedMask);
            from = start + quotedMask.size();
        }
    }
    return text;
}

} // namespace CredentialMask
