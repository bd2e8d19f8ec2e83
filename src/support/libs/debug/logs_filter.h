#pragma once

#include <QString>
#include <QStringList>

// The logs viewer's include/exclude chips and search. A line is shown when it holds one of the
// included filters (if any are), none of the excluded ones and the search; all by lower-cased
// "contains".
class LogsFilter
{
public:
    enum class ChipState { None, Included, Excluded };

    explicit LogsFilter(QStringList names = {});

    const QStringList &names() const { return m_names; }
    ChipState state(const QString &name) const;
    const QString &search() const { return m_search; }

    // Un-includes, else un-excludes, else includes (an unknown name includes the first one).
    void tap(const QString &name);
    // Un-includes, else un-excludes, else excludes.
    void longPress(const QString &name);
    // Includes the filter unless it is excluded.
    void includeUnlessExcluded(const QString &name);
    void setSearch(const QString &text);

    // `searchText` is the line's display text lower-cased.
    bool matches(const QString &searchText) const;

private:
    QStringList m_names;
    QStringList m_included;
    QStringList m_excluded;
    QString m_search;
};
