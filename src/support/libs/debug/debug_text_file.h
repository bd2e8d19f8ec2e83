#pragma once

#include <QString>

// Writes the viewers' shared and exported texts.
class DebugTextFile
{
public:
    // The file named `name` in the user's documents directory.
    static QString documentsPath(const QString &name);
    // Replaces the file with the text; false, with the reason in `error`, when that fails.
    static bool write(const QString &path, const QString &text, QString *error);
};
