#include "carousel_auto_scroll.h"

#include <cmath>

CarouselAutoScroll::CarouselAutoScroll(std::chrono::milliseconds period, QObject *parent)
    : QObject(parent)
    , m_period(period)
{
    // A coarse timer may be late by a twentieth of its period: a third of a second a turn.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, &CarouselAutoScroll::tick);
}

int CarouselAutoScroll::indexAt(qreal page, int count)
{
    if (count <= 0)
        return 0;
    const qreal whole = std::floor(page);
    const int rounded = int(whole) + (page - whole > 0.5 ? 1 : 0);
    return ((rounded % count) + count) % count;
}

bool CarouselAutoScroll::isBeside(int index, int current, int count)
{
    if (count <= 0)
        return false;
    const int after = ((index - current) % count + count) % count;
    return after == 0 || after == 1 || after == count - 1;
}

void CarouselAutoScroll::setCount(int count)
{
    m_count = count;
    const int index = m_page ? indexAt(*m_page, count) : 0;
    if (index != m_currentIndex) {
        m_currentIndex = index;
        Q_EMIT currentIndexChanged();
    }
}

void CarouselAutoScroll::onPageChanged(qreal page)
{
    m_page = page;
    const int index = indexAt(page, m_count);
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    // The period began when the turn began; starting it again half-way through the slide would
    // stretch every turn by that half.
    const bool ownTurn = m_slideIndex == index;
    m_slideIndex.reset();
    if (!ownTurn && m_timer.isActive())
        m_timer.start();
    Q_EMIT currentIndexChanged();
}

void CarouselAutoScroll::start()
{
    // A running period goes on: contexts arrive far more often than pages turn, and each one
    // starting the period anew would hold the pages still while the cashier works.
    if (!m_timer.isActive())
        m_timer.start();
}

void CarouselAutoScroll::stop()
{
    m_timer.stop();
}

void CarouselAutoScroll::tick()
{
    if (m_count <= 0)
        return;
    int page = m_page ? int(std::trunc(*m_page)) : 0;
    if (page > m_count) {
        page %= m_count;
        Q_EMIT jumpTo(page);
    }
    m_slideIndex = indexAt(page + 1, m_count);
    Q_EMIT slideTo(page + 1);
}
