/*
 * Collects log lines from the logger's memory cache and from the end of its log file. File reading
 * goes through readTail, which limits the bytes read, splits them into lines and masks each line;
 * fileLines then adds the row limit.
 */
#include "logs_source.h"

#include <QFile>
#include <QRegularExpression>

#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/tools/credential_mask.h"

QStringList LogsSource::cachedLines(const LimitedConsoleOutput *cache)
{
    QStringList lines;
    if (!cache)
        return lines;
    for (const OutputEvent &event : cache->getCash())
        lines.append(event.text());
    return lines;
}

int LogsSource::cacheLimit(const LimitedConsoleOutput *cache)
{
    return cache ? cache->limit() : 0;
}

std::optional<LogsSource::FileLines> LogsSource::fileLines(const LimitedFileOutput *file,
                                                           qint64 maxBytes)
{
    if (!file || !file->fileSource())
        return std::nullopt;
    FileLines result = readTail(file->fileSource()->path(), maxBytes);
    result.rowLimit = file->rowLimit();
    return result;
}

LogsSource::FileLines LogsSource::readTail(const QString &path, qint64 maxBytes)
{
    FileLines result;
    QFile file(path);
    // A file that does not exist gives no lines and no problem, unlike one that cannot be opened.
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("Файл логов не читается: %1").arg(file.errorString());
        return result;
    }
    const qint64 size = file.size();
    const bool cut = size > maxBytes;
    if (cut)
        file.seek(size - maxBytes);
    QByteArray bytes = file.read(maxBytes);
    if (cut) {
        // The first line starts somewhere in the middle: it is dropped whole.
        const qsizetype firstBreak = bytes.indexOf('\n');
        // Dropping up to the first break also removes a UTF-8 character the cut may have split.
        // Without any break the tail lies within one long line, and nothing is kept.
        bytes = firstBreak < 0 ? QByteArray() : bytes.mid(firstBreak + 1);
        result.problem = QStringLiteral("Файл логов слишком большой размер[%1 байт], показаны "
                                        "последние %2 байт")
                             .arg(size)
                             .arg(maxBytes);
    }
    // "\r\n" stands first so that it counts as one break and adds no empty line.
    static const QRegularExpression separator(QStringLiteral("\r\n|\r|\n"));
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return result;
    result.lines = text.split(separator);
    // A final line break leaves an empty last element, which is not a line of the log.
    if (result.lines.last().isEmpty())
        result.lines.removeLast();
    for (QString &line : result.lines)
        line = CredentialMask::mask(line);
    return result;
}
