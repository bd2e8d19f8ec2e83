/*
 * Flattens a debug payload into display rows, top to bottom. For each item it asks for the values
 * that pass the search, emits a header if the item is named, then walks the values recursively,
 * descending only into lists whose path is among the open ones. Search hits are marked on headers
 * and never change what is open.
 */
#include "debug_data_rows.h"

namespace {

bool matchesSearch(const QString &text, const QString &search)
{
    // contains() is true for an empty string, so without the first test an empty search would
    // match every name.
    return !search.isEmpty() && text.contains(search, Qt::CaseInsensitive);
}

void addValue(std::vector<DebugDataRows::Row> &rows, const DebugValue &value, int depth,
              const QString &path, const QString &search, const QSet<QString> &openPaths)
{
    using Row = DebugDataRows::Row;
    const auto *list = dynamic_cast<const DebugValueList *>(&value);
    if (!list) {
        // The cast is unchecked: it relies on every value that is not a list being a
        // DebugValueSimple.
        const auto &simple = static_cast<const DebugValueSimple &>(value);
        rows.push_back(Row{DebugDataRows::Kind::Simple, depth, path,
                           simple.name() + QStringLiteral(": ") + simple.value(),
                           DebugDataRows::Match::None, false, false});
        return;
    }
    Row header{DebugDataRows::Kind::ListHeader,
               depth,
               path,
               list->name(),
               DebugDataRows::Match::None,
               false,
               openPaths.contains(path)};
    // A hit in the list's own name takes precedence, and then the band stays off even if children
    // match as well.
    if (matchesSearch(list->name(), search)) {
        header.match = DebugDataRows::Match::Name;
    } else if (!search.isEmpty() && list->containsText(search)) {
        header.match = DebugDataRows::Match::Below;
        header.band = true;
    }
    rows.push_back(header);
    // A closed list still shows through its header that something below matches, as that was
    // worked out without visiting its rows.
    if (!header.open)
        return;
    // The child's path extends the parent's by name, such as "item/list/child", which is the form
    // openPaths must hold.
    for (const auto &child : list->values())
        addValue(rows, *child, depth + 1, path + QLatin1Char('/') + child->name(), search,
                 openPaths);
}

} // namespace

std::vector<DebugDataRows::Row> DebugDataRows::build(const DebugPayload &payload,
                                                     const QString &search,
                                                     const QSet<QString> &openPaths)
{
    std::vector<Row> rows;
    for (const DebugItem &item : payload.items()) {
        const auto values = item.getFilteredValues(search);
        // Only a search can drop an item; without one, a named item with no values still gets its
        // header.
        if (values.empty() && !search.isEmpty())
            continue;
        if (!item.name.isEmpty()) {
            // Item headers are always open, and their values start at depth 0 too; only list
            // nesting adds depth.
            Row header{Kind::ItemHeader, 0, item.name, item.name, Match::None, false, true};
            for (const auto &value : item.values)
                header.band = header.band || (!search.isEmpty() && value->containsText(search));
            // Unlike a list header, an item header keeps its band when its own name matches.
            if (matchesSearch(item.name, search))
                header.match = Match::Name;
            else if (header.band)
                header.match = Match::Below;
            rows.push_back(header);
        }
        // An unnamed item has no header row, and the paths of its values begin with "/".
        for (const auto &value : values)
            addValue(rows, *value, 0, item.name + QLatin1Char('/') + value->name(), search,
                     openPaths);
    }
    return rows;
}
