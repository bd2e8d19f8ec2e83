/*
 * Shows filtered log items as list rows. m_state owns the items, m_shown maps a row to an item
 * index, and m_expanded holds one flag per item, not per row, so an item stays open when filtering
 * moves it. load() renews all three, while refilter() renews only m_shown and must run after the
 * filter changes for the rows to follow. Row-based calls go through itemAt(), which checks the
 * range.
 */
#include "logs_list_model.h"

#include <QColor>

#include "search_markup.h"
#include "support/libs/debug/debug_payload.h"

LogsListModel::LogsListModel(QStringList filterNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(std::move(filterNames))
{}

int LogsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

const LogItem *LogsListModel::itemAt(int row) const
{
    if (row < 0 || row >= int(m_shown.size()))
        return nullptr;
    // With m_shown = {2, 5, 9}, row 1 is item 5. The pointer reaches into the state's items, so
    // don't keep it across load().
    return &m_state.items()[size_t(m_shown[size_t(row)])];
}

QString LogsListModel::bodyText(const LogItem &item, bool expanded) const
{
    const QString &text = item.kind == LogItem::Kind::Request ? item.url : item.displayText;
    const int limit = expanded ? kExpandedLength : kShortLength;
    return text.size() > limit ? text.left(limit) + QStringLiteral("…") : text;
}

DebugPayload LogsListModel::details(const LogItem &item)
{
    DebugPayload payload(QStringLiteral("Request"));
    // Code and Headers are left out when absent, while Body is put in either case; the JSON form
    // wins where there is one.
    if (item.code)
        payload.put(QStringLiteral("Code"), *item.code);
    if (item.headers) {
        if (item.headersJson)
            payload.put(QStringLiteral("Headers"), *item.headersJson);
        else
            payload.put(QStringLiteral("Headers"), *item.headers);
    }
    if (item.dataJson)
        payload.put(QStringLiteral("Body"), *item.dataJson);
    else
        payload.put(QStringLiteral("Body"), item.data);
    return payload;
}

QVariant LogsListModel::data(const QModelIndex &index, int role) const
{
    const LogItem *item = itemAt(index.row());
    if (!item)
        return {};
    // Flags are indexed by item, hence the step through m_shown; itemAt() has already checked the
    // row.
    const bool expanded = m_expanded[size_t(m_shown[size_t(index.row())])];
    switch (role) {
    case KindRole:
        return item->kind == LogItem::Kind::Request ? Request
               : item->kind == LogItem::Kind::Title ? Title
                                                    : Text;
    case DateTextRole:
        return item->dateText;
    case BodyTextRole:
        return bodyText(*item, expanded);
    case BodyMarkupRole: {
        const QString &search = m_state.filter().search();
        // The test runs on searchText but the highlighting on the shown body, so a match beyond
        // the cut leaves nothing to mark.
        if (search.isEmpty() || !item->searchText.contains(search))
            return QString();
        return SearchMarkup::highlight(bodyText(*item, expanded), search);
    }
    case ToneColorRole:
        switch (item->tone()) {
        case LogItem::Tone::Error:
            return QColor(Qt::red);
        case LogItem::Tone::Warning:
            return QColor(Qt::yellow);
        case LogItem::Tone::Normal:
            return QColor(Qt::white);
        }
        // Reached only by a value outside the three tones; without a default label, compilers can
        // warn when a tone is added.
        return {};
    case OldSessionRole:
        return item->isOldSession;
    case ExpandedRole:
        return expanded;
    case HasErrorRole:
        return item->hasError();
    case DetailsRole:
        // The payload is built only for an open request, which spares collapsed rows the work.
        return expanded && item->kind == LogItem::Kind::Request
                   ? QVariant::fromValue(details(*item))
                   : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> LogsListModel::roleNames() const
{
    return {{KindRole, "kind"},           {DateTextRole, "dateText"},
            {BodyTextRole, "bodyText"},   {BodyMarkupRole, "bodyMarkup"},
            {ToneColorRole, "toneColor"}, {OldSessionRole, "oldSession"},
            {ExpandedRole, "expanded"},   {HasErrorRole, "hasError"},
            {DetailsRole, "details"}};
}

void LogsListModel::load(const QStringList &cachedLines,
                         const std::optional<LogsSource::FileLines> &file, int cacheLimit)
{
    beginResetModel();
    m_state.load(cachedLines, file, cacheLimit);
    // Sized after the state has loaded, since each item needs its flag; a load thus closes all
    // items.
    m_expanded.assign(m_state.items().size(), false);
    m_shown = m_state.shownIndexes();
    endResetModel();
}

void LogsListModel::refilter()
{
    // A new filter can add and drop rows anywhere, so the whole model is reset; m_expanded stays
    // valid because the items don't change.
    beginResetModel();
    m_shown = m_state.shownIndexes();
    endResetModel();
}

void LogsListModel::toggle(int row)
{
    if (!itemAt(row))
        return;
    const size_t item = size_t(m_shown[size_t(row)]);
    m_expanded[item] = !m_expanded[item];
    // Naming no roles marks all of them as changed, so the body, its markup and the details are
    // read again.
    Q_EMIT dataChanged(index(row), index(row));
}

QString LogsListModel::rawText(int row) const
{
    const LogItem *item = itemAt(row);
    return item ? item->rawText : QString();
}

QString LogsListModel::allText() const
{
    // Walks all the items rather than m_shown, so the filter and the length limits don't apply;
    // each text ends with a line break.
    QString text;
    for (const LogItem &item : m_state.items())
        text += item.rawText + QLatin1Char('\n');
    return text;
}
