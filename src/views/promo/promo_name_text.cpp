/*
 * Paints a promotion name from a text layout that is prepared ahead of painting. A change to the
 * text itself goes through `reparse()`, which splits the markup into items and joins their text; a
 * change to font, size or alignment starts at `relayout()`, which searches the font size, lays out
 * once more and places the highlights. Changes that matter only to `paint()` just ask for a
 * repaint. Items, joined text and layout share character offsets, so they have to be rebuilt in
 * that order.
 */
#include "promo_name_text.h"

#include <limits>

#include <QPainter>
#include <QTextOption>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/models/app_context/promotion.h"
#include "app/tools/tools_rich_text.h"
#include "app/view_rules/font_size_search.h"
#include "app/view_rules/promo_highlight.h"

namespace {

constexpr qreal kHighlightRadius = 4;
// The box starts 6 to the left of the words and is 12 wider, which leaves 6 on each side: words
// from 100 to 160 get a box from 94 to 166.
constexpr qreal kHighlightLeft = 6;
constexpr qreal kHighlightWider = 12;
// Faces whose glyphs sit low in their line box.
constexpr qreal kLowFaceShift = 11;
constexpr qreal kLowFaceShorter = 18;

// Finds the highlight colour for a kind of run in the design's current style. No member for that
// kind, or no colour set in the record, gives nothing, and the run is then left without a
// highlight.
std::optional<QColor> highlightColor(const ServiceOrvelDesign &design, TextItemType type)
{
    const auto pick = [type](DesignRole::Style style, const DesignStyleOptional &record) {
        const QString member = PromoHighlight::member(type, style);
        const auto color = member.isEmpty() ? std::nullopt : record.color(member);
        return color ? std::optional<QColor>(color->toQColor()) : std::nullopt;
    };
    return design.configSwitch(
        [&](const DesignStyleOptional &record) { return pick(DesignRole::Style::Basic, record); },
        [&](const DesignStyleOptional &record) { return pick(DesignRole::Style::Classic, record); },
        [&](const DesignStyleOptional &record) { return pick(DesignRole::Style::Modern, record); });
}

} // namespace

PromoNameText::PromoNameText(const ServiceOrvelDesign &design, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_design(design)
{
    setAntialiasing(true);
    connect(&m_design, &ServiceOrvelDesign::designChanged, this, &PromoNameText::relayout);
    // Creates the first layout, which `paint()` uses without checking for null.
    relayout();
}

PromoNameText::~PromoNameText() = default;

void PromoNameText::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    reparse();
    Q_EMIT nameChanged();
}

void PromoNameText::setMaxLines(int maxLines)
{
    if (m_maxLines == maxLines)
        return;
    // The line limit is an input of the markup parsing too, so a new layout alone would not be
    // enough.
    m_maxLines = maxLines;
    reparse();
    Q_EMIT maxLinesChanged();
}

void PromoNameText::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    relayout();
    Q_EMIT fontChanged();
}

void PromoNameText::setLineHeight(qreal lineHeight)
{
    if (m_lineHeight == lineHeight)
        return;
    m_lineHeight = lineHeight;
    relayout();
    Q_EMIT lineHeightChanged();
}

void PromoNameText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    // The text colour is only the painter's pen, so no new layout is needed.
    update();
    Q_EMIT colorChanged();
}

void PromoNameText::setAccentColor(const QColor &color)
{
    if (m_accentColor == color)
        return;
    m_accentColor = color;
    // Unlike the text colour, the accent is stored in the layout's formats, so the layout has to
    // be rebuilt.
    relayout();
    Q_EMIT accentColorChanged();
}

void PromoNameText::setCentered(bool centered)
{
    if (m_centered == centered)
        return;
    m_centered = centered;
    relayout();
    Q_EMIT centeredChanged();
}

void PromoNameText::setUpperCase(bool upperCase)
{
    if (m_upperCase == upperCase)
        return;
    m_upperCase = upperCase;
    // The items hold text already converted, so the original case can only come back by parsing
    // the name again.
    reparse();
    Q_EMIT upperCaseChanged();
}

void PromoNameText::setAlignBottom(bool alignBottom)
{
    if (m_alignBottom == alignBottom)
        return;
    m_alignBottom = alignBottom;
    // Only the vertical offset in `paint()` depends on this.
    update();
    Q_EMIT alignBottomChanged();
}

void PromoNameText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the layout as it is.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void PromoNameText::reparse()
{
    m_items = ToolsRichText::nameTextItems(Promotion(m_name, {}, {}), m_maxLines);
    m_text.clear();
    for (TextItem &item : m_items) {
        // Converted per item before joining, because upper case can change the length ("ß" becomes
        // "SS") and the format offsets are counted from the item lengths.
        if (m_upperCase)
            item.text = item.text.toUpper();
        m_text += item.text;
    }
    // The text layout breaks lines only at its own separator.
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    relayout();
}

void PromoNameText::relayout()
{
    // A font set in points reports a pixel size of -1; its point size is then used as the pixel
    // size.
    const qreal size = m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSizeF();
    const bool sized = width() > 0 && height() > 0;
    // Without a size for the item or the font there is nothing to fit, and the font's size is
    // taken as it is. Each trial is laid out with no line limit, so that its line count tells
    // whether the whole text fits.
    m_fittedSize = !sized || size <= 0 ? size : FontSizeSearch::largestFitting(size, [&](qreal s) {
        const QSizeF laid = layOut(s, 0);
        return (m_maxLines <= 0 || m_layout->lineCount() <= m_maxLines) &&
               laid.height() <= height() && laid.width() <= width();
    });
    // The search leaves behind the layout of its last trial, so the chosen size is laid out again,
    // now cut at `maxLines`. `placeHighlights()` reads the line positions of this one.
    m_contentHeight = layOut(m_fittedSize > 0 ? m_fittedSize : 1, m_maxLines).height();
    placeHighlights();
    update();
    Q_EMIT laidOut();
}

// Replaces `m_layout` on every call, so line positions taken from an earlier layout no longer
// apply.
QSizeF PromoNameText::layOut(qreal pixelSize, int lineLimit)
{
    QFont font = m_font;
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    m_layout = std::make_unique<QTextLayout>(m_text, font);
    QTextOption option(m_centered ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    QTextCharFormat accent;
    accent.setForeground(m_accentColor);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const TextItem &item : std::as_const(m_items)) {
        const int length = int(item.text.size());
        if (item.type == TextItemType::promocode || item.type == TextItemType::accent)
            formats.append({start, length, accent});
        // Advances past plain items as well, to keep the offsets in step with the joined text.
        start += length;
    }
    m_layout->setFormats(formats);

    // An item without a width gets a practically endless line.
    const qreal lineWidth = width() > 0 ? width() : std::numeric_limits<qreal>::max() / 4;
    qreal y = 0;
    qreal widest = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height() * m_lineHeight;
        widest = qMax(widest, line.naturalTextWidth());
        // Text after the last allowed line gets no line and is not drawn.
        if (lineLimit > 0 && m_layout->lineCount() >= lineLimit)
            break;
    }
    m_layout->endLayout();
    return QSizeF(widest, y);
}

void PromoNameText::placeHighlights()
{
    m_highlights.clear();
    const QString lower = m_text.toLower();
    const bool lowFace = m_font.family() == QLatin1String("Pragmatica") ||
                         m_font.family() == QLatin1String("Helsa Display");
    for (const TextItem &item : std::as_const(m_items)) {
        if (!TextItemTypes::isColor(item.type) || item.text.isEmpty())
            continue;
        const std::optional<QColor> color = highlightColor(m_design, item.type);
        if (!color)
            continue;
        QString needle = item.text.toLower();
        // The joined text had its line breaks replaced, so the searched words need the same
        // replacement to match across them.
        needle.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // The first place the words appear, tagged or not.
        const qsizetype from = lower.indexOf(needle);
        if (from < 0)
            continue;
        const int end = int(from + needle.size());
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            const QTextLine line = m_layout->lineAt(i);
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            if (end <= lineStart || from >= lineEnd)
                continue;
            const qreal left = line.cursorToX(int(qMax<qsizetype>(from, lineStart)));
            const qreal right = line.cursorToX(qMin(end, lineEnd));
            QRectF box(left - kHighlightLeft, line.y(), right - left + kHighlightWider,
                       line.height());
            if (lowFace)
                box.adjust(0, kLowFaceShift, 0, kLowFaceShift - kLowFaceShorter);
            m_highlights.append({box, *color});
        }
    }
}

void PromoNameText::paint(QPainter *painter)
{
    // Lines past the height (a name that does not fit even at half size) are cut by the item.
    painter->setClipRect(QRectF(0, 0, width(), height()));
    // In an item 100 high, content 60 high moves down by 40; content taller than the item stays at
    // the top, so its first lines remain visible.
    painter->translate(0, m_alignBottom ? qMax<qreal>(0, height() - m_contentHeight) : 0);
    painter->setPen(Qt::NoPen);
    // Drawn before the text, so the words lie on top of their boxes.
    for (const Highlight &highlight : std::as_const(m_highlights)) {
        painter->setBrush(highlight.color);
        painter->drawRoundedRect(highlight.box, kHighlightRadius, kHighlightRadius);
    }
    // The pen was switched off for the boxes; it now colours all text that has no accent format.
    painter->setPen(m_color);
    m_layout->draw(painter, QPointF(0, 0));
}
