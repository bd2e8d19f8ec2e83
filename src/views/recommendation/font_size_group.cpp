/*
 * Finds one font size that suits several texts. A text calls fit() to learn the largest size for
 * its own box and passes the result to report(); size() then gives the smallest reported value
 * within the limits. Members drop out when destroyed, which may let the shared size grow again.
 */
#include "font_size_group.h"

#include <QTextLayout>

FontSizeGroup::FontSizeGroup(QObject *parent)
    : QObject(parent)
{}

void FontSizeGroup::setMinimum(int minimum)
{
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    // Emitted even if size() stays the same, because the signal also notifies the limit's own
    // property.
    Q_EMIT sizeChanged();
}

void FontSizeGroup::setMaximum(int maximum)
{
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    Q_EMIT sizeChanged();
}

// With limits 10 and 24, reports of 18 and 14 give 14; a report of 8 gives 10, as the minimum is
// applied last.
int FontSizeGroup::size() const
{
    int size = m_maximum;
    for (const int needed : m_sizes)
        size = qMin(size, needed);
    return qMax(m_minimum, size);
}

int FontSizeGroup::fit(const QString &text, const QFont &font, qreal width, qreal height,
                       int maxLines, qreal lineHeight) const
{
    const auto fits = [&](int size) {
        QFont sized = font;
        sized.setPixelSize(size);
        QTextLayout layout(text, sized);
        QTextOption option;
        // Word wrap never splits a word, so one long word can stick out of the line; tooWide
        // catches that, since line count and height would not.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        qreal y = 0;
        bool tooWide = false;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            y += line.height() * lineHeight;
            tooWide = tooWide || line.naturalTextWidth() > width;
        }
        layout.endLayout();
        return layout.lineCount() <= maxLines && y <= height && !tooWide;
    };
    // A box without an area has no layout yet; answering the maximum keeps it from pulling the
    // whole group down.
    if (width <= 0 || height <= 0)
        return m_maximum;
    int low = m_minimum;
    int high = m_maximum;
    int best = m_minimum;
    // Binary search, relying on larger sizes never fitting where a smaller one fails. From 10 to
    // 20 with 14 as the largest fit, it tries 15 (no), 12, 13 and 14 (yes) and returns 14. If
    // nothing fits, the minimum stays.
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

void FontSizeGroup::report(QObject *member, int size)
{
    if (!member)
        return;
    const int before = this->size();
    // Connected only on the first report, so repeated reports do not pile up handlers. The handler
    // uses the pointer merely as a key, as the member is already being destroyed.
    if (!m_sizes.contains(member)) {
        connect(member, &QObject::destroyed, this, [this, member] {
            const int was = this->size();
            m_sizes.remove(member);
            if (this->size() != was)
                Q_EMIT sizeChanged();
        });
    }
    m_sizes.insert(member, size);
    if (this->size() != before)
        Q_EMIT sizeChanged();
}
