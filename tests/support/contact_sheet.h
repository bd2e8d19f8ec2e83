#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Many screens on one picture, each scaled down with its name under it, so a person reviews a
// change at a glance.
class ContactSheet
{
public:
    // Each screen becomes a cell `cellWidth` wide; `columns` cells make a row.
    explicit ContactSheet(int cellWidth = 480, int columns = 6);

    void add(const QString &name, const QImage &screen);
    bool isEmpty() const { return m_cells.isEmpty(); }
    QImage render() const;
    bool save(const QString &path) const;

private:
    struct Cell
    {
        QString name;
        QImage thumbnail;
    };

    int m_cellWidth;
    int m_columns;
    QList<Cell> m_cells;
};
