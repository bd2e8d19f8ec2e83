#pragma once

#include <optional>
#include <vector>

#include "log_item.h"
#include "logs_filter.h"
#include "logs_source.h"

// The logs viewer's lines, newest first: this run's cached lines, then a heading and the lines
// of the log file, then a closing heading; and which of them the filters let through.
class LogsViewerState
{
public:
    static inline const QString kDefaultFilter = QStringLiteral("Request");

    explicit LogsViewerState(QStringList filterNames);

    void load(const QStringList &cachedLines, const std::optional<LogsSource::FileLines> &file,
              int cacheLimit);

    const std::vector<LogItem> &items() const { return m_items; }
    LogsFilter &filter() { return m_filter; }
    const LogsFilter &filter() const { return m_filter; }
    // Positions in items() of the lines shown, in order.
    std::vector<int> shownIndexes() const;

private:
    std::vector<LogItem> m_items;
    LogsFilter m_filter;
};
