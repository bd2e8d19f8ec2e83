/*
 * Writes text as UTF-8 to a path or a local file URL, and builds paths in the documents directory,
 * creating it first.
 */
#include "debug_text_file.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

QString DebugTextFile::documentsPath(const QString &name)
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(directory);
    return directory + QLatin1Char('/') + name;
}

bool DebugTextFile::write(const QString &path, const QString &text, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the earlier content intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool DebugTextFile::write(const QUrl &file, const QString &text, QString *error)
{
    if (!file.isLocalFile()) {
        if (error)
            *error = QStringLiteral("не локальный файл [%1]").arg(file.toDisplayString());
        return false;
    }
    return write(file.toLocalFile(), text, error);
}
