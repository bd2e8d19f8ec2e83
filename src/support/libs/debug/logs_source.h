#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class LimitedConsoleOutput;
class LimitedFileOutput;

// What the logs viewer reads: the lines of this run from the logger's cache and, while the log
// file is written, the lines in that file. Lines from the file are masked again: the file may
// hold what an older version wrote.
class LogsSource
{
public:
    // More of the file than this is never read: its newest part is shown instead.
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

    struct FileLines
    {
        QStringList lines;
        int rowLimit = 0;
        // Set when only the newest part of an oversized file was read.
        std::optional<QString> problem;
    };

    // Oldest first; empty without a cache.
    static QStringList cachedLines(const LimitedConsoleOutput *cache);
    static int cacheLimit(const LimitedConsoleOutput *cache);
    // None while no log file is written (or it could not be opened).
    static std::optional<FileLines> fileLines(const LimitedFileOutput *file,
                                              qint64 maxBytes = kMaxFileBytes);
    // The file's lines, oldest first, from at most its last `maxBytes` bytes.
    static FileLines readTail(const QString &path, qint64 maxBytes);
};
