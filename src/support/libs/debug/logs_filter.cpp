/*
 * Keeps the chosen filters as lower-cased keys in two lists, changed by taps and long presses, and
 * tests lines against them. Callers must pass text that is already lower-cased, since matches
 * compares case-sensitively.
 */
#include "logs_filter.h"

namespace {

bool containsAny(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

} // namespace

LogsFilter::LogsFilter(QStringList names)
    : m_names(std::move(names))
{}

LogsFilter::ChipState LogsFilter::state(const QString &name) const
{
    const QString key = name.toLower();
    if (m_included.contains(key))
        return ChipState::Included;
    if (m_excluded.contains(key))
        return ChipState::Excluded;
    return ChipState::None;
}

void LogsFilter::tap(const QString &name)
{
    const QString key = name.toLower();
    // A press on an active chip only clears it; including it takes another tap.
    if (m_included.removeAll(key) > 0 || m_excluded.removeAll(key) > 0)
        return;
    // The name is looked up in its original case, unlike the keys. Without a list of names, any
    // name is included as itself.
    if (m_names.contains(name) || m_names.isEmpty())
        m_included.append(key);
    else
        m_included.append(m_names.first().toLower());
}

void LogsFilter::longPress(const QString &name)
{
    const QString key = name.toLower();
    if (m_included.removeAll(key) > 0 || m_excluded.removeAll(key) > 0)
        return;
    m_excluded.append(key);
}

void LogsFilter::includeUnlessExcluded(const QString &name)
{
    const QString key = name.toLower();
    if (!m_excluded.contains(key) && !m_included.contains(key))
        m_included.append(key);
}

void LogsFilter::setSearch(const QString &text)
{
    m_search = text.toLower();
}

bool LogsFilter::matches(const QString &searchText) const
{
    // With "request" included and "ping" excluded, "request => ping" passes this test but is
    // hidden by the next one.
    if (!m_included.isEmpty() && !containsAny(searchText, m_included))
        return false;
    if (containsAny(searchText, m_excluded))
        return false;
    return m_search.isEmpty() || searchText.contains(m_search);
}
