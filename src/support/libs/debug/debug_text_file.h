#pragma once

#include <QString>
#include <QUrl>

// Writes the viewers' shared and exported texts.
class DebugTextFile
{
public:
    // The file named `name` in the user's documents directory.
    static QString documentsPath(const QString &name);
    // Replaces the file with the text; false, with the reason in `error`, when that fails.
    static bool write(const QString &path, const QString &text, QString *error);
    // The same for a file staff chose in the save dialog, which must be a local one.
    static bool write(const QUrl &file, const QString &text, QString *error);
};
