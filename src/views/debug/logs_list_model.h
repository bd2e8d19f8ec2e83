#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "support/libs/debug/debug_payload.h"
#include "support/libs/debug/logs_viewer_state.h"

// The lines the logs viewer shows. Long lines are cut here, so no delegate ever lays out more
// than a screenful; the whole line is copied or saved on demand.
class LogsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ScreenLogsController")

public:
    static constexpr int kShortLength = 200;
    static constexpr int kExpandedLength = 2000;

    enum Kind { Text, Title, Request };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        DateTextRole,
        BodyTextRole,
        BodyMarkupRole,
        ToneColorRole,
        OldSessionRole,
        ExpandedRole,
        HasErrorRole,
        DetailsRole,
    };

    explicit LogsListModel(QStringList filterNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void load(const QStringList &cachedLines, const std::optional<LogsSource::FileLines> &file,
              int cacheLimit);
    LogsViewerState &state() { return m_state; }
    const LogsViewerState &state() const { return m_state; }
    // Shows what the filters and the search let through now.
    void refilter();
    void toggle(int row);
    // The shown line's complete text; empty for a row that does not exist.
    QString rawText(int row) const;
    // Every line, each followed by a line break.
    QString allText() const;

private:
    const LogItem *itemAt(int row) const;
    QString bodyText(const LogItem &item, bool expanded) const;
    // A request line's parts as the debug data tree shows them.
    static DebugPayload details(const LogItem &item);

    LogsViewerState m_state;
    std::vector<int> m_shown;
    std::vector<bool> m_expanded;
};
