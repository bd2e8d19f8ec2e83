#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include "support/libs/images/image_failure.h"

// The pictures held out of the carousels because they failed to load. A lasting failure stays
// for the rest of the process (the terminal sends a new address when it fixes the picture); a
// passing one is due for another try after a wait that starts at one minute and doubles with
// every further failure of the same URL, up to an hour. Times come from the caller's clock.
class FailedImageUrls
{
public:
    static constexpr std::chrono::minutes kFirstWait{1};
    static constexpr std::chrono::minutes kLongestWait{60};

    // The wait after the `failuresInARow`-th passing failure of one URL.
    static std::chrono::milliseconds waitAfter(int failuresInARow);

    // Holds `url` out after a failure at `now`; a failure of its try counts as one more in a
    // row. A URL already held out and not being tried keeps its state.
    void add(const QString &url, ImageFailure kind, const QDateTime &now);
    bool contains(const QString &url) const;
    // The passing failures whose wait is over, now being tried; they stay held out until
    // the try ends in forget() or add(). A clock set back past a failure makes it due too,
    // rather than holding the picture out for the jump.
    QStringList takeDue(const QDateTime &now);
    // The URL loaded: it is shown again, and a later failure starts at the first wait.
    void forget(const QString &url);
    // When the next waiting URL is due, if one waits.
    std::optional<QDateTime> nextRetry() const;

private:
    struct Entry
    {
        ImageFailure kind = ImageFailure::passing;
        int failuresInARow = 0;
        bool trying = false;
        QDateTime failedAt;
        QDateTime retryAt;
    };

    static bool isWaiting(const Entry &entry);

    QHash<QString, Entry> m_entries;
};
