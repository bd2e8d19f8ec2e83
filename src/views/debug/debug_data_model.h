#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include "support/libs/debug/debug_data_rows.h"

// The data viewer's tree as list rows, so only the rows in view are ever laid out.
class DebugDataModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ScreenDebugDataController")

public:
    // A single value is shown up to this length; the shared text holds it whole.
    static constexpr int kValueLength = 5000;

    enum Kind { ItemHeader, Simple, ListHeader };
    Q_ENUM(Kind)
    enum Match { MatchNone, MatchName, MatchBelow };
    Q_ENUM(Match)

    enum Role {
        KindRole = Qt::UserRole + 1,
        DepthRole,
        TextRole,
        MarkupRole,
        MatchRole,
        BandRole,
        OpenRole,
    };

    explicit DebugDataModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPayload(DebugPayload payload);
    const DebugPayload &payload() const { return m_payload; }
    void setSearch(const QString &search);
    const QString &search() const { return m_search; }
    // Opens or closes the list of this row.
    void toggle(int row);

private:
    void rebuild();

    DebugPayload m_payload;
    QString m_search;
    QSet<QString> m_openPaths;
    std::vector<DebugDataRows::Row> m_rows;
};
