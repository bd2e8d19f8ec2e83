/*
 * Breaks a text into centred lines, colours its digit runs and shrinks the font towards a height
 * limit. Changes of text, font, highlight colour, limit or width run relayout, which calls layOut
 * for one font size after another and leaves the last layout in m_layout for paint. The plain text
 * colour is not part of the layout, so changing it needs just a repaint.
 */
#include "digit_highlighted_text.h"

#include <limits>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "app/view_rules/digit_runs.h"

DigitHighlightedText::DigitHighlightedText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // paint uses m_layout without a check, so a layout has to exist from the start, even for an
    // empty text.
    relayout();
}

DigitHighlightedText::~DigitHighlightedText() = default;

void DigitHighlightedText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    relayout();
    Q_EMIT textChanged();
}

void DigitHighlightedText::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    relayout();
    Q_EMIT fontChanged();
}

void DigitHighlightedText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void DigitHighlightedText::setHighlightColor(const QColor &color)
{
    if (m_highlightColor == color)
        return;
    m_highlightColor = color;
    // The highlight colour is stored in the layout's formats, so a repaint alone would keep
    // showing the old one.
    relayout();
    Q_EMIT highlightColorChanged();
}

void DigitHighlightedText::setMaximumHeight(qreal height)
{
    if (m_maximumHeight == height)
        return;
    m_maximumHeight = height;
    relayout();
    Q_EMIT maximumHeightChanged();
}

void DigitHighlightedText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Line breaks depend on the width alone, so a change of height, which the implicit height set
    // by relayout can itself cause, needs no new layout.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void DigitHighlightedText::relayout()
{
    QFont font = m_font;
    qreal height = layOut(font);
    // The size drops one pixel at a time and stays at or above half: from 15 px the bound is 7.5,
    // so 8 is the last size tried, even if the text is still too tall.
    const qreal smallest = m_font.pixelSize() / 2.0;
    while (m_maximumHeight > 0 && height > m_maximumHeight && font.pixelSize() - 1 >= smallest) {
        font.setPixelSize(font.pixelSize() - 1);
        height = layOut(font);
    }
    setImplicitWidth(QFontMetricsF(font).horizontalAdvance(m_text));
    setImplicitHeight(height);
    update();
}

qreal DigitHighlightedText::layOut(const QFont &font)
{
    m_layout = std::make_unique<QTextLayout>(m_text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    QTextCharFormat highlighted;
    highlighted.setForeground(m_highlightColor);
    QList<QTextLayout::FormatRange> formats;
    for (const DigitRuns::Run &run : DigitRuns::split(m_text)) {
        if (run.digits)
            formats.append({int(run.start), int(run.length), highlighted});
    }
    m_layout->setFormats(formats);

    // Without a width there is nothing to wrap at, so a huge line width keeps the text on one
    // line.
    const qreal lineWidth = width() > 0 ? width() : std::numeric_limits<qreal>::max() / 4;
    qreal height = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        // Each line sits below the heights summed so far: three lines of 20 go to 0, 20 and 40,
        // and the result is 60.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    m_layout->endLayout();
    return height;
}

void DigitHighlightedText::paint(QPainter *painter)
{
    painter->setPen(m_color);
    m_layout->draw(painter, QPointF(0, 0));
}
