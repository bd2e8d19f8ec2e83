/*
 * Keeps one entry per failed URL in a hash and moves it between waiting and being tried. add()
 * creates or re-arms an entry, takeDue() marks the ripe ones as trying and hands them out, and
 * forget() drops them. nextRetry() tells the caller when asking again is worthwhile.
 */
#include "failed_image_urls.h"

#include <algorithm>

std::chrono::milliseconds FailedImageUrls::waitAfter(int failuresInARow)
{
    // Doubling stops long before the shift could overflow.
    const int doublings = std::clamp(failuresInARow - 1, 0, 16);
    // The third failure in a row gives 2 doublings, so 4 minutes; the seventh gives 64 and is cut
    // to 60.
    return std::min<std::chrono::milliseconds>(kFirstWait * (1 << doublings), kLongestWait);
}

void FailedImageUrls::add(const QString &url, ImageFailure kind, const QDateTime &now)
{
    // Asked before operator[], which inserts a missing entry and would make a new URL look known.
    const bool known = m_entries.contains(url);
    Entry &entry = m_entries[url];
    if (known && !entry.trying)
        return;
    entry.trying = false;
    entry.kind = kind;
    entry.failedAt = now;
    entry.retryAt = now.addMSecs(waitAfter(++entry.failuresInARow).count());
}

bool FailedImageUrls::contains(const QString &url) const
{
    return m_entries.contains(url);
}

QStringList FailedImageUrls::takeDue(const QDateTime &now)
{
    QStringList due;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        Entry &entry = it.value();
        if (isWaiting(entry) && (entry.retryAt <= now || now < entry.failedAt)) {
            entry.trying = true;
            due.append(it.key());
        }
    }
    // A QHash has no stable order, so sorting makes the retry order repeatable.
    due.sort();
    return due;
}

void FailedImageUrls::forget(const QString &url)
{
    m_entries.remove(url);
}

std::optional<QDateTime> FailedImageUrls::nextRetry() const
{
    std::optional<QDateTime> next;
    for (const Entry &entry : m_entries) {
        if (isWaiting(entry) && (!next || entry.retryAt < *next))
            next = entry.retryAt;
    }
    return next;
}

bool FailedImageUrls::isWaiting(const Entry &entry)
{
    return entry.kind == ImageFailure::passing && !entry.trying;
}
