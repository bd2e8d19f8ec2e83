/*
 * Keeps files under hashed names, with an in-memory table of size and last use for each. The
 * constructor rebuilds the table from the directory; find() and adopt() renew an entry's use, and
 * evictBeyond() deletes from the least recently used end. m_totalBytes has to equal the sum of the
 * table's sizes, so each change to an entry adjusts both. The table has no lock, and only write()
 * stays clear of it.
 */
#include "image_disk_cache.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Marks finished files. load() deletes the files it lists without this ending, so the directory
// must belong to the cache alone.
const QString kSuffix = QStringLiteral(".img");

// A hash gives any URL a valid file name of 40 hex digits. The text is hashed as it stands, so
// URLs differing only in their query are separate entries.
QString keyOf(const QString &url)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

ImageDiskCache::ImageDiskCache(QString directory, qint64 maxBytes)
    : m_directory(std::move(directory))
    , m_maxBytes(maxBytes)
{
    QDir().mkpath(m_directory);
    load();
}

void ImageDiskCache::load()
{
    const QDir dir(m_directory);
    // Oldest first, so that the use counter continues the order of the last run.
    QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(kSuffix)) {
            // What a write interrupted by a crash left behind.
            QFile::remove(file.filePath());
            continue;
        }
        // Strips ".img" and leaves the hash, the same key that keyOf() makes from the URL.
        const QString key = file.completeBaseName();
        m_entries.insert(key, Entry{file.size(), ++m_useCounter});
        m_totalBytes += file.size();
    }
    // The limit may be lower than in the last run.
    evictBeyond(m_maxBytes);
}

QString ImageDiskCache::pathOf(const QString &key) const
{
    return m_directory + QLatin1Char('/') + key + kSuffix;
}

void ImageDiskCache::touch(const QString &key, Entry &entry)
{
    entry.lastUse = ++m_useCounter;
    // Setting the time needs an open file. ReadWrite keeps the content, where WriteOnly would
    // truncate it; it would also create a missing file, so find() checks for existence first.
    QFile file(pathOf(key));
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

std::optional<QString> ImageDiskCache::find(const QString &url)
{
    const QString key = keyOf(url);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    // The file was removed from outside: the entry goes too, and the caller sees a miss.
    if (!QFile::exists(pathOf(key))) {
        m_totalBytes -= it->size;
        m_entries.erase(it);
        return std::nullopt;
    }
    touch(key, *it);
    return pathOf(key);
}

std::optional<QString> ImageDiskCache::insert(const QString &url, const QByteArray &bytes)
{
    if (bytes.size() > m_maxBytes || !write(pathFor(url), bytes))
        return std::nullopt;
    return adopt(url, bytes.size());
}

QString ImageDiskCache::pathFor(const QString &url) const
{
    return pathOf(keyOf(url));
}

bool ImageDiskCache::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Without commit() QSaveFile discards its temporary file, so a short write leaves an earlier
    // file of that name untouched.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString ImageDiskCache::adopt(const QString &url, qint64 size)
{
    const QString key = keyOf(url);
    // A replaced file is first counted out: with a total of 1000, going from 100 to 150 bytes
    // gives 1050.
    if (auto old = m_entries.constFind(key); old != m_entries.constEnd())
        m_totalBytes -= old->size;
    m_entries.insert(key, Entry{size, ++m_useCounter});
    m_totalBytes += size;
    evictBeyond(m_maxBytes);
    return pathOf(key);
}

void ImageDiskCache::clear()
{
    evictBeyond(0);
}

void ImageDiskCache::evictBeyond(qint64 maxBytes)
{
    if (m_totalBytes <= maxBytes)
        return;
    QList<QPair<qint64, QString>> byUse;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.append({it->lastUse, it.key()});
    // Pairs sort by lastUse first, so the oldest leads. With a limit of 100 and sizes 40, 50, 30
    // from oldest to newest, removing the 40 brings 120 down to 80 and the loop stops.
    std::sort(byUse.begin(), byUse.end());
    for (const auto &[lastUse, key] : std::as_const(byUse)) {
        if (m_totalBytes <= maxBytes)
            break;
        QFile::remove(pathOf(key));
        m_totalBytes -= m_entries.take(key).size;
    }
}
