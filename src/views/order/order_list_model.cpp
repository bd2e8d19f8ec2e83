/*
 * Turns the difference between the shown rows and a new list into the smallest set of model
 * signals the line matching allows. `setRows()` strips the equal ends, `steps()` plans the middle
 * with a longest common subsequence, and the plan is then played onto `m_rows` from top to bottom.
 * For A B C becoming A C D, the head A is skipped and the plan is remove B, keep C, insert D.
 */
#include "order_list_model.h"

#include <algorithm>
#include <vector>

namespace {

// The same line of the order, whatever its figures: its kind, indentation and name agree.
bool sameLine(const OrderListRow &a, const OrderListRow &b)
{
    // A line with only a new price or quantity still counts as the same, so it ends as a change in
    // place and not as a removal plus an insertion.
    return a.kind == b.kind && a.indent == b.indent && a.name == b.name;
}

// How the new list is made from the old, step by step from the top.
enum class Step { keep, change, insert, remove };

// The steps that keep the longest run of the same lines in order: `old` and `rows` are the
// parts that differ, their common ends already taken off.
std::vector<Step> steps(const QList<OrderListRow> &old, const QList<OrderListRow> &rows)
{
    const qsizetype n = old.size();
    const qsizetype m = rows.size();
    // common[i * (m + 1) + j]: how many lines old[i..] and rows[j..] have in common, in order.
    std::vector<int> common(size_t((n + 1) * (m + 1)), 0);
    // The table has one row and one column more than the lists; they stay 0 and serve as the base
    // case, so `i + 1` and `j + 1` are in range below.
    const auto at = [&](qsizetype i, qsizetype j) -> int & {
        return common[size_t(i * (m + 1) + j)];
    };
    // Filled from the end, because each cell needs the cells after it.
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = sameLine(old[i], rows[j]) ? at(i + 1, j + 1) + 1
                                                 : std::max(at(i + 1, j), at(i, j + 1));
    }
    std::vector<Step> result;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && sameLine(old[i], rows[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
            result.push_back(old[i] == rows[j] ? Step::keep : Step::change);
            ++i;
            ++j;
        } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
            result.push_back(Step::insert);
            ++j;
        } else {
            result.push_back(Step::remove);
            ++i;
        }
    }
    return result;
}

} // namespace

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    // A foreign, nested or out-of-range index ends here, so the row lookup below stays inside the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderListRow &row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return int(row.kind);
    case IndentRole:
        return row.indent;
    case NameRole:
        return row.name;
    case QuantityRole:
        return row.quantity;
    case PriceRole:
        return row.price;
    case SurchargeRole:
        return row.surcharge;
    case DividedRole:
        return row.divided;
    case DividerGapRole:
        return row.dividerGap;
    case GapBeforeRole:
        return row.gapBefore;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks the QML that reads it.
    return {
        {KindRole, "kind"},         {IndentRole, "indent"},         {NameRole, "name"},
        {QuantityRole, "quantity"}, {PriceRole, "price"},           {SurchargeRole, "surcharge"},
        {DividedRole, "divided"},   {DividerGapRole, "dividerGap"}, {GapBeforeRole, "gapBefore"}};
}

void OrderListModel::setRows(const QList<OrderListRow> &rows)
{
    // Both ends are matched on full equality, so a line with a new price stays in the middle part
    // and gets planned as a change.
    qsizetype head = 0;
    while (head < m_rows.size() && head < rows.size() && m_rows[head] == rows[head])
        ++head;
    qsizetype oldEnd = m_rows.size();
    qsizetype newEnd = rows.size();
    // Stopping at `head` keeps a line from being matched twice: for A becoming A A, the head takes
    // the first and one insertion remains.
    while (oldEnd > head && newEnd > head && m_rows[oldEnd - 1] == rows[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
    const std::vector<Step> plan =
        steps(m_rows.mid(head, oldEnd - head), rows.mid(head, newEnd - head));

    // Runs of one kind of step go to the view as one change.
    qsizetype row = head;
    // Before each run the rows above `row` already match the new list, and the old lines not yet
    // handled start at `row`.
    qsizetype source = head;
    for (size_t first = 0; first < plan.size();) {
        size_t last = first;
        while (last < plan.size() && plan[last] == plan[first])
            ++last;
        const qsizetype count = qsizetype(last - first);
        switch (plan[first]) {
        case Step::keep:
            row += count;
            source += count;
            break;
        case Step::change:
            for (qsizetype k = 0; k < count; ++k)
                m_rows[row + k] = rows[source + k];
            // No roles are named, which tells the view that any of them may have changed.
            Q_EMIT dataChanged(index(int(row)), index(int(row + count - 1)));
            row += count;
            source += count;
            break;
        case Step::insert:
            // The list may change only between the begin and end calls, and the range given is
            // inclusive.
            beginInsertRows({}, int(row), int(row + count - 1));
            for (qsizetype k = 0; k < count; ++k)
                m_rows.insert(row + k, rows[source + k]);
            endInsertRows();
            row += count;
            source += count;
            break;
        case Step::remove:
            beginRemoveRows({}, int(row), int(row + count - 1));
            m_rows.remove(row, count);
            endRemoveRows();
            // Neither index moves: the following old lines have slid up to `row`.
            break;
        }
        first = last;
    }
}
