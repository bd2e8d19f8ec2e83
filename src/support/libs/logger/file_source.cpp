/*
 * Reads and writes a text file as a list of lines, opening it anew in each call so that no handle
 * stays open in between. Both rewriting and appending end every line with a line feed, which the
 * reader takes as a terminator. The row count is kept apart from the content and changes only in
 * the writing calls and in the explicit recount.
 */
#include "file_source.h"

#include <cstdio>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

FileSource::FileSource(QString path)
    : m_path(std::move(path))
{}

bool FileSource::isExist() const
{
    return QFile::exists(m_path);
}

std::optional<QStringList> FileSource::tryReadLines() const
{
    // An absent file counts as an empty one; nullopt is left for a file that exists but cannot be
    // opened.
    if (!isExist())
        return QStringList{};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stdout, "Error while reading file: %s\n", qPrintable(file.errorString()));
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return QStringList{};
    // The two-character ending comes first, so "a\r\nb\n" splits into "a", "b" and "", and the
    // last is dropped below.
    static const QRegularExpression separator(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(separator);
    // A final separator ends the last line; it does not start an empty one.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList FileSource::readLines() const
{
    return tryReadLines().value_or(QStringList{});
}

void FileSource::addLine(const QString &text)
{
    ++m_rowsCount;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((text + QLatin1Char('\n')).toUtf8());
    file.flush();
}

void FileSource::setLines(const QStringList &lines)
{
    m_rowsCount = int(lines.size());
    // Written aside and renamed over the old file, so a failed write never leaves it empty.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (line + QLatin1Char('\n')).toUtf8();
    file.write(bytes);
    file.commit();
}

void FileSource::updateRowsCount()
{
    if (isExist())
        m_rowsCount = int(readLines().size());
}
