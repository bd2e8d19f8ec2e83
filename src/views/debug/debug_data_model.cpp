/*
 * Presents a debug payload as a flat list of rows for a view. The rows are derived from the
 * payload, the lower-cased search and the set of open list paths; a change to one of these ends in
 * rebuild(), which replaces the rows inside a model reset. data() then only reads them, working
 * out the cut text and the markup on request.
 */
#include "debug_data_model.h"

#include "search_markup.h"

DebugDataModel::DebugDataModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int DebugDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DebugDataModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const DebugDataRows::Row &row = m_rows[size_t(index.row())];
    switch (role) {
    case KindRole:
        return int(row.kind);
    case DepthRole:
        return row.depth;
    case TextRole:
        // A text of 6000 characters becomes its first 5000 plus the ellipsis; one of exactly 5000
        // stays whole.
        return row.text.size() > kValueLength ? row.text.left(kValueLength) + QStringLiteral("…")
                                              : row.text;
    case MarkupRole: {
        // Highlighting works on the cut text, so a match beyond the cut is not marked.
        const QString shown = data(index, TextRole).toString();
        return SearchMarkup::highlight(shown, m_search);
    }
    case MatchRole:
        return int(row.match);
    case BandRole:
        return row.band;
    case OpenRole:
        return row.open;
    default:
        return {};
    }
}

QHash<int, QByteArray> DebugDataModel::roleNames() const
{
    return {{KindRole, "kind"},   {DepthRole, "depth"}, {TextRole, "text"}, {MarkupRole, "markup"},
            {MatchRole, "match"}, {BandRole, "band"},   {OpenRole, "open"}};
}

void DebugDataModel::setPayload(DebugPayload payload)
{
    m_payload = std::move(payload);
    // Open paths belong to the old payload; kept, they could open lists of the new one unasked.
    m_openPaths.clear();
    rebuild();
    Q_EMIT payloadChanged();
}

void DebugDataModel::setPayloadValue(const QVariant &payload)
{
    setPayload(payload.canConvert<DebugPayload>() ? payload.value<DebugPayload>() : DebugPayload());
}

void DebugDataModel::setSearch(const QString &search)
{
    const QString lowered = search.toLower();
    if (lowered == m_search)
        return;
    m_search = lowered;
    rebuild();
    Q_EMIT searchChanged();
}

void DebugDataModel::toggle(int row)
{
    if (row < 0 || row >= int(m_rows.size()) ||
        m_rows[size_t(row)].kind != DebugDataRows::Kind::ListHeader)
        return;
    // This reference points into m_rows, so it must not be used once rebuild() has replaced them.
    const QString &path = m_rows[size_t(row)].path;
    if (!m_openPaths.remove(path))
        m_openPaths.insert(path);
    rebuild();
}

void DebugDataModel::rebuild()
{
    beginResetModel();
    m_rows = DebugDataRows::build(m_payload, m_search, m_openPaths);
    endResetModel();
}
