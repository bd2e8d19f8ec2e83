#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QTimer>

// The page arithmetic of an endless carousel of `count` pictures: page p shows picture
// p mod count. A periodic timer moves it one page on; a page change the carousel did not ask
// for (a swipe) restarts the period, its own slides do not, so pages turn every period.
// The view reports its page position and performs the jumps and slides asked of it.
class CarouselAutoScroll : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPeriod{6000};
    static constexpr std::chrono::milliseconds kSlideDuration{500};

    explicit CarouselAutoScroll(std::chrono::milliseconds period = kPeriod,
                                QObject *parent = nullptr);

    // The picture shown at a (fractional) page position: above .5 rounds up, .5 itself down,
    // then modulo `count`, never negative.
    static int indexAt(qreal page, int count);
    // Whether picture `index` is on the page showing picture `current` or on one beside it, the
    // pages the view holds while it stands.
    static bool isBeside(int index, int current, int count);

    void setCount(int count);
    int count() const { return m_count; }
    int currentIndex() const { return m_currentIndex; }
    std::chrono::milliseconds period() const { return m_period; }
    bool isRunning() const { return m_timer.isActive(); }
    // Until the next turn; -1 when stopped.
    std::chrono::milliseconds remainingTime() const { return m_timer.remainingTimeAsDuration(); }

    // The view's page position moved (a slide, a swipe or a jump).
    void onPageChanged(qreal page);
    // Starts the period unless it runs already.
    void start();
    void stop();

    // What one period does: from a page past the end of the second round, jump back without
    // animation to the same picture in the first round; then slide to the next page.
    void tick();

Q_SIGNALS:
    void currentIndexChanged();
    void jumpTo(int page);
    void slideTo(int page);

private:
    std::chrono::milliseconds m_period;
    int m_count = 0;
    int m_currentIndex = 0;
    std::optional<qreal> m_page;
    // The picture the last turn slides to, until the view has reached it.
    std::optional<int> m_slideIndex;
    QTimer m_timer;
};
