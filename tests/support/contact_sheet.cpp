/*
 * Collects scaled thumbnails and paints them as a labelled grid. Nothing is laid out until
 * render(), because the row height depends on the tallest thumbnail added.
 */
#include "contact_sheet.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

namespace {

constexpr int kGap = 12;
constexpr int kLabelHeight = 28;

} // namespace

ContactSheet::ContactSheet(int cellWidth, int columns)
    : m_cellWidth(cellWidth)
    , m_columns(columns)
{}

void ContactSheet::add(const QString &name, const QImage &screen)
{
    // The height follows the screen's proportions, so cells may differ in height.
    m_cells.append({name, screen.scaledToWidth(m_cellWidth, Qt::SmoothTransformation)});
}

QImage ContactSheet::render() const
{
    int cellHeight = 0;
    for (const Cell &cell : m_cells)
        cellHeight = std::max(cellHeight, cell.thumbnail.height());
    // An unfilled single row narrows the sheet, so two screens with six columns give a width of
    // two cells. Rows round up: seven screens give (7 + 5) / 6 = 2.
    const int columns = std::min(m_columns, int(m_cells.size()));
    const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
    QImage sheet(kGap + columns * (m_cellWidth + kGap),
                 kGap + rows * (cellHeight + kLabelHeight + kGap), QImage::Format_RGB32);
    // A neutral grey that neither the light nor the dark screens blend into.
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < m_cells.size(); ++i) {
        const int x = kGap + (i % m_columns) * (m_cellWidth + kGap);
        const int y = kGap + (i / m_columns) * (cellHeight + kLabelHeight + kGap);
        painter.drawImage(x, y, m_cells[i].thumbnail);
        // Labels start below the tallest thumbnail's height, so they line up across a row even
        // under shorter pictures.
        painter.drawText(QRect(x, y + cellHeight, m_cellWidth, kLabelHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, m_cells[i].name);
    }
    return sheet;
}

bool ContactSheet::save(const QString &path) const
{
    // An empty sheet writes no file and counts as a failure.
    return !m_cells.isEmpty() && render().save(path);
}
