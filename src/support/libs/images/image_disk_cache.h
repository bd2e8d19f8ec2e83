#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QString>

// Downloaded pictures on disk, one file per URL, bounded in bytes: when a new file pushes the
// total over the limit, the files used longest ago go first. The order of use survives a
// restart in the files' modification times. A file appears under its final name in one
// rename, so a crash mid-write never leaves a torn entry.
class ImageDiskCache
{
public:
    ImageDiskCache(QString directory, qint64 maxBytes);

    // The file of `url`, counted as used now; nothing when it is not cached.
    std::optional<QString> find(const QString &url);
    // Stores `bytes` as the file of `url` and returns its path; nothing when the bytes alone
    // exceed the limit or the file cannot be written.
    std::optional<QString> insert(const QString &url, const QByteArray &bytes);
    // insert in two halves, for the write to wait for the disk away from the UI thread: `write`
    // touches none of the cache's bookkeeping and may run on any thread; `adopt` then counts the
    // file written at pathFor(url) in, as used now, and returns its path.
    QString pathFor(const QString &url) const;
    static bool write(const QString &path, const QByteArray &bytes);
    QString adopt(const QString &url, qint64 size);
    void clear();

    qint64 totalBytes() const { return m_totalBytes; }
    qint64 maxBytes() const { return m_maxBytes; }
    const QString &directory() const { return m_directory; }

private:
    struct Entry
    {
        qint64 size = 0;
        // Higher is more recent.
        qint64 lastUse = 0;
    };

    void load();
    QString pathOf(const QString &key) const;
    void touch(const QString &key, Entry &entry);
    void evictBeyond(qint64 maxBytes);

    QString m_directory;
    qint64 m_maxBytes;
    qint64 m_totalBytes = 0;
    qint64 m_useCounter = 0;
    QHash<QString, Entry> m_entries;
};
