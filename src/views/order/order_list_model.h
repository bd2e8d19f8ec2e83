#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/order_list_rows.h"

// The lines of the order list for the view. A new order is taken in place: lines that stay
// keep their delegates, changed lines are changed, and only added or dropped lines are
// inserted or removed, so the list keeps its position and moves only what changed.
class OrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The order controller owns the order list")

public:
    enum class Kind {
        Product = int(OrderListRow::Kind::Product),
        ModifiersHeader = int(OrderListRow::Kind::ModifiersHeader),
        Modifier = int(OrderListRow::Kind::Modifier),
    };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        IndentRole,
        NameRole,
        QuantityRole,
        PriceRole,
        SurchargeRole,
        DividedRole,
        DividerGapRole,
        GapBeforeRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<OrderListRow> &rows() const { return m_rows; }
    void setRows(const QList<OrderListRow> &rows);

private:
    QList<OrderListRow> m_rows;
};
