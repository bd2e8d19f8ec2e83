/*
 * Parses log lines into items for display. fromLine strips the timestamp and level, and hands
 * lines that look like HTTP requests to parseRequest. That method consumes the text from left to
 * right as URL, code, headers and data, so failure lines with another order are first rebuilt into
 * this one. Bodies and headers finally pass through readJson, which also accepts an unquoted map
 * form.
 */
#include "log_item.h"

#include <QRegularExpression>

#include "support/json/json_parser.h"

namespace {

// `to` is exclusive, and a negative one means up to the end of the text.
QString between(const QString &text, qsizetype from, qsizetype to)
{
    return text.mid(from, to < 0 ? -1 : to - from);
}

// "name[value] [value] name[value]" into (name, "[value]") pairs; an unnamed value that holds
// an address is the URL.
QList<std::pair<QString, QString>> splitPieces(QString rest)
{
    QList<std::pair<QString, QString>> pieces;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        if (open < 0)
            break;
        // A value without a closing bracket takes all the remaining text and ends the loop.
        const qsizetype close = rest.indexOf(QLatin1Char(']'), open);
        QString name = rest.left(open).trimmed();
        const QString value = close < 0 ? rest.mid(open) : between(rest, open, close + 1);
        if (name.isEmpty() && value.contains(QLatin1String("http")))
            name = QStringLiteral("url");
        pieces.append({name, value});
        rest = close < 0 ? QString() : rest.mid(close + 1).trimmed();
    }
    return pieces;
}

QString rebuiltFailure(const QString &rest)
{
    const auto pieces = splitPieces(rest);
    const auto value = [&](const QString &name) {
        for (const auto &[pieceName, pieceValue] : pieces) {
            if (pieceName == name)
                return std::optional<QString>(pieceValue);
        }
        return std::optional<QString>();
    };
    QString text = value(QStringLiteral("url")).value_or(QString());
    for (const char *name : {"code", "headers", "data"}) {
        if (const auto found = value(QLatin1String(name)))
            text += QLatin1String(name) + *found;
    }
    return text;
}

} // namespace

LogItem LogItem::fromLine(const QString &line, bool isOldSession)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(?:\.\d+)?)(?: \[([A-Z])\])?\s*(.*)$)"));
    LogItem item;
    item.rawText = line;
    item.isOldSession = isOldSession;
    // With six fraction digits the timestamp takes 26 characters, then come a space and "[", so
    // the level letter is at index 28. Lines of 28 characters or fewer count as "E".
    item.logLevel = line.size() > 28 ? QString(line.at(28)) : QStringLiteral("E");
    // An entry spanning several lines is not matched at all: it keeps its full text and gets no
    // time.
    const QRegularExpressionMatch match =
        line.contains(QLatin1Char('\n')) ? QRegularExpressionMatch() : form.match(line);
    if (match.hasMatch()) {
        // "2024-05-06 07:08:09.123" gives "07:08:09": the date and its space take 11 characters.
        item.dateText = match.captured(1).mid(11, 8);
        item.displayText = match.captured(3);
    } else {
        item.displayText = line;
    }
    item.searchText = item.displayText.toLower();
    if ((item.displayText.startsWith(QLatin1String("Request <=")) ||
         item.displayText.startsWith(QLatin1String("Request =>"))) &&
        line.contains(QLatin1String("data"))) {
        item.kind = Kind::Request;
        item.parseRequest();
    }
    return item;
}

LogItem LogItem::title(const QString &text)
{
    LogItem item;
    item.kind = Kind::Title;
    item.rawText = text;
    item.displayText = text;
    item.searchText = text.toLower();
    item.logLevel = text.size() > 28 ? QString(text.at(28)) : QStringLiteral("E");
    return item;
}

void LogItem::parseRequest()
{
    const QString &text = displayText;
    const qsizetype firstOpen = text.indexOf(QLatin1Char('['));
    const qsizetype firstClose = text.indexOf(QLatin1Char(']'));
    if (firstOpen < 0 || firstClose < 0)
        return;
    // Keeps the three characters before the bracket, which hold the direction arrow, in front of
    // the address; the target below drops them again with mid(3).
    url = between(text, qMax<qsizetype>(0, firstOpen - 3), firstClose).remove(QLatin1Char('['));
    QString rest = text.mid(firstClose + 1).trimmed();

    if (rest.startsWith(QLatin1String("ERROR "))) {
        const qsizetype headersAt = rest.indexOf(QLatin1String("headers"));
        const qsizetype openAt = rest.indexOf(QLatin1Char('['));
        // Headers ahead of the first bracket mean the pieces are in the failure order. Otherwise
        // only the words before the first bracket are dropped.
        if (headersAt >= 0 && (openAt < 0 || headersAt < openAt))
            rest = rebuiltFailure(rest.mid(headersAt));
        else
            rest = openAt < 0 ? QString() : rest.mid(openAt);
    }
    const QString target = QLatin1Char('[') + url.mid(3) + QLatin1Char(']');
    if (rest.startsWith(target))
        rest = rest.mid(target.size()).trimmed();
    // Takes a piece only from the very start of `rest` and removes it, so the calls must follow
    // the order of the text. When nothing is taken, `rest` stays unchanged for the next call.
    const auto takeBracketed = [&rest](const QLatin1String &prefix) -> std::optional<QString> {
        if (!rest.startsWith(prefix))
            return std::nullopt;
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < open)
            return std::nullopt;
        const QString value = between(rest, open + 1, close);
        rest = rest.mid(close + 1).trimmed();
        return value;
    };
    code = takeBracketed(QLatin1String("code["));
    headers = takeBracketed(QLatin1String("headers["));
    if (rest.startsWith(QLatin1String("data["))) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        // The last bracket closes the body, so that arrays inside it survive: "data[[1,2]]" gives
        // "[1,2]". Without a closing bracket the rest of the line is the body.
        const qsizetype close = rest.lastIndexOf(QLatin1Char(']'));
        data = (close > open ? between(rest, open + 1, close) : rest.mid(open + 1)).trimmed();
    }
    dataJson = readJson(data);
    if (headers)
        headersJson = readJson(*headers);
}

LogItem::Tone LogItem::tone() const
{
    if (logLevel == QLatin1String("E"))
        return Tone::Error;
    if (logLevel == QLatin1String("W"))
        return Tone::Warning;
    return Tone::Normal;
}

bool LogItem::hasError() const
{
    bool ok = false;
    const int status = code ? code->toInt(&ok) : 0;
    // A missing code or one that is not a number leaves `ok` false and so is no error.
    return ok && status >= 400 && status <= 599;
}

std::optional<nlohmann::ordered_json> LogItem::readJson(const QString &text)
{
    // Real JSON must be tried first, because the replacements below would spoil its quotes. They
    // turn {a: b, c: d} into {"a": "b", "c": "d"}, so each value read that way is a string.
    if (auto parsed = JsonParser::tryParse(text.toStdString()))
        return parsed;
    QString mapText = text;
    mapText.replace(QLatin1String("{"), QLatin1String("{\""))
        .replace(QLatin1String("}"), QLatin1String("\"}"))
        .replace(QLatin1String(": "), QLatin1String("\": \""))
        .replace(QLatin1String(", "), QLatin1String("\", \""));
    return JsonParser::tryParse(mapText.toStdString());
}
