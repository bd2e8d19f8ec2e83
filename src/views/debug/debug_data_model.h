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
    // A view of its own may also make one: a request line of the logs viewer shows its parts.
    Q_PROPERTY(QVariant payload READ payloadValue WRITE setPayloadValue NOTIFY payloadChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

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
    QVariant payloadValue() const { return QVariant::fromValue(m_payload); }
    // A `DebugPayload`; anything else shows nothing.
    void setPayloadValue(const QVariant &payload);
    void setSearch(const QString &search);
    const QString &search() const { return m_search; }
    // Opens or closes the list of this row.
    Q_INVOKABLE void toggle(int row);

Q_SIGNALS:
    void payloadChanged();
    void searchChanged();

private:
    void rebuild();

    DebugPayload m_payload;
    QString m_search;
    QSet<QString> m_openPaths;
    std::vector<DebugDataRows::Row> m_rows;
};
