#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// A line-oriented view of one text file. The row count is what the file is believed to hold:
// exact after opening and after each rewrite, counted up by one per append.
class FileSource
{
public:
    explicit FileSource(QString path);

    QString path() const { return m_path; }
    int rowsCount() const { return m_rowsCount; }

    bool isExist() const;
    // The file's lines (UTF-8, malformed sequences replaced); empty when absent or unreadable.
    QStringList readLines() const;
    // As readLines, but tells a failed read apart from an empty file.
    std::optional<QStringList> tryReadLines() const;
    void addLine(const QString &text);
    void setLines(const QStringList &lines);
    void updateRowsCount();

private:
    QString m_path;
    int m_rowsCount = 0;
};
