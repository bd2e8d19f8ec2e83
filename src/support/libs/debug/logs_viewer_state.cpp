/*
 * Builds the viewer's list from cached and file lines and applies the filter to it. Each load
 * replaces the whole list but keeps the filter's state, so indexes from shownIndexes hold only
 * until the next load.
 */
#include "logs_viewer_state.h"

LogsViewerState::LogsViewerState(QStringList filterNames)
    : m_filter(std::move(filterNames))
{}

void LogsViewerState::load(const QStringList &cachedLines,
                           const std::optional<LogsSource::FileLines> &file, int cacheLimit)
{
    m_items.clear();
    // The 3 covers the headings: the problem, the old session and the end.
    m_items.reserve(cachedLines.size() + (file ? file->lines.size() : 0) + 3);
    // Both sources give the oldest line first, so they are walked backwards.
    for (auto line = cachedLines.crbegin(); line != cachedLines.crend(); ++line)
        m_items.push_back(LogItem::fromLine(*line, false));
    if (file && file->problem)
        m_items.push_back(LogItem::title(*file->problem));
    if (file && !file->lines.isEmpty()) {
        m_items.push_back(LogItem::title(QStringLiteral("Old session logs\nLines count[%1]\nMax "
                                                        "Cash Size[%2]")
                                             .arg(file->lines.size())
                                             .arg(file->rowLimit)));
        for (auto line = file->lines.crbegin(); line != file->lines.crend(); ++line)
            m_items.push_back(LogItem::fromLine(*line, true));
    }
    // The count is taken before this heading is added, but includes earlier ones: 2 cached and 3
    // file lines give 6.
    m_items.push_back(LogItem::title(QStringLiteral("Logs End\nLines count[%1]\nMax Cash Size[%2]")
                                         .arg(m_items.size())
                                         .arg(cacheLimit)));
    m_filter.includeUnlessExcluded(kDefaultFilter);
}

std::vector<int> LogsViewerState::shownIndexes() const
{
    std::vector<int> shown;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_filter.matches(m_items[size_t(i)].searchText))
            shown.push_back(i);
    }
    return shown;
}
