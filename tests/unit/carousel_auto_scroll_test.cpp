/*
 * Checks CarouselAutoScroll, which turns pages on a timer and maps a page number that may run past
 * the number of pictures to a picture index. A tick asks the view to slide one page on; if the
 * page is already past the count, it first asks for a jump to the same picture in the first round.
 * The view reports positions back through onPageChanged(), and FakePageView closes that loop at
 * once, so tests can call tick() by hand and compare the recorded moves.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "app/view_rules/carousel_auto_scroll.h"
#include "support/test_registry.h"

namespace {

// The page may be fractional, as it is during a slide, or negative; index is the picture expected
// for it.
struct IndexCase
{
    qreal page;
    int count;
    int index;
};

class CarouselIndexTest : public ::testing::TestWithParam<IndexCase>
{};

// The beside list must be in ascending order, because the test collects its result by counting up
// from 0.
struct BesideCase
{
    int current;
    int count;
    QList<int> beside;
};

class CarouselBesideTest : public ::testing::TestWithParam<BesideCase>
{};

// Plays the page view: performs the jumps and slides at once and reports each position.
struct FakePageView
{
    // The connections have no context object, so they last as long as scroll and call into this
    // object. Declare the view after scroll, do not copy or move it, and let nothing make scroll
    // emit once the view is gone.
    explicit FakePageView(CarouselAutoScroll &scroll)
    {
        QObject::connect(&scroll, &CarouselAutoScroll::jumpTo, [this, &scroll](int page) {
            moves.append(QStringLiteral("jump %1").arg(page));
            scroll.onPageChanged(page);
        });
        QObject::connect(&scroll, &CarouselAutoScroll::slideTo, [this, &scroll](int page) {
            moves.append(QStringLiteral("slide %1").arg(page));
            // Halfway through the slide, then arrived.
            scroll.onPageChanged(page - 0.5);
            scroll.onPageChanged(page);
        });
    }
    QStringList moves;
};

enum class Move { OwnTurn, SwipeOn, SwipeBack, DragWithinPage, JumpToSamePicture };

struct PeriodCase
{
    Move move;
    bool restartsPeriod;
};

class CarouselPeriodTest : public ::testing::TestWithParam<PeriodCase>
{};

} // namespace

// The period runs from one turn to the next: a slide the carousel asked for moves the page
// for half a second, and restarting the period on it would make every turn late by as much.
TEST_P(CarouselPeriodTest, OnlyAPageChangeTheCarouselDidNotAskForRestartsThePeriod)
{
    using namespace std::chrono_literals;
    constexpr auto kLong = 60s;
    CarouselAutoScroll scroll(kLong);
    scroll.setCount(3);
    FakePageView view(scroll);
    // Page 30 of three pictures is picture 0. From there 30.7 rounds to 31 (picture 1) and 29.2 to
    // 29 (picture 2), which count as swipes, while 30.3 stays on page 30 and page 3 is picture 0
    // again.
    scroll.onPageChanged(30);
    scroll.start();
    // Started after the carousel's timer, so at least the time measured here has passed there too.
    QElapsedTimer running;
    running.start();
    // Long enough for the clock under the timer to tell a restarted period from a running one.
    while (running.elapsed() < 40)
        QTest::qWait(5);
    switch (GetParam().move) {
    case Move::OwnTurn:
        // From page 30 this jumps to page 0 and slides to page 1, so the picture does change, but
        // at the carousel's own request.
        scroll.tick();
        break;
    case Move::SwipeOn:
        scroll.onPageChanged(30.7);
        break;
    case Move::SwipeBack:
        scroll.onPageChanged(29.2);
        break;
    case Move::DragWithinPage:
        scroll.onPageChanged(30.3);
        break;
    case Move::JumpToSamePicture:
        scroll.onPageChanged(3);
        break;
    }
    // A period still running has at most 60 s less 40 ms left, a restarted one nearly the full 60
    // s. The 10 ms between the two limits keep the outcomes apart.
    const auto remaining = scroll.remainingTime();
    if (GetParam().restartsPeriod)
        EXPECT_GT(remaining, kLong - 30ms);
    else
        EXPECT_LE(remaining, kLong - 40ms);
}

INSTANTIATE_TEST_SUITE_P(Moves, CarouselPeriodTest,
                         ::testing::Values(PeriodCase{Move::OwnTurn, false},
                                           PeriodCase{Move::SwipeOn, true},
                                           PeriodCase{Move::SwipeBack, true},
                                           PeriodCase{Move::DragWithinPage, false},
                                           PeriodCase{Move::JumpToSamePicture, false}));

TEST_P(CarouselIndexTest, PagePositionRoundsThenWrapsAround)
{
    EXPECT_EQ(CarouselAutoScroll::indexAt(GetParam().page, GetParam().count), GetParam().index);
}

// A position of 0.5 stays on page 0 and 0.51 goes to 1; 2.6 rounds to 3, which wraps to 0, and
// -0.6 rounds to -1, which wraps to 2. With no pictures the index is 0.
INSTANTIATE_TEST_SUITE_P(Positions, CarouselIndexTest,
                         ::testing::Values(IndexCase{0.0, 3, 0}, IndexCase{0.5, 3, 0},
                                           IndexCase{0.51, 3, 1}, IndexCase{2.6, 3, 0},
                                           IndexCase{4.0, 3, 1}, IndexCase{-0.6, 3, 2},
                                           IndexCase{7.2, 1, 0}, IndexCase{3.0, 0, 0}));

TEST_P(CarouselBesideTest, ThePictureInViewAndItsNeighboursAcrossTheWrapAround)
{
    QList<int> beside;
    for (int index = 0; index < GetParam().count; ++index) {
        if (CarouselAutoScroll::isBeside(index, GetParam().current, GetParam().count))
            beside.append(index);
    }
    EXPECT_EQ(beside, GetParam().beside);
}

// Of five pictures, 0 has 4 and 1 beside it, and 4 has 3 and 0. With one or two pictures the
// neighbours coincide, yet each index is listed once.
INSTANTIATE_TEST_SUITE_P(Pictures, CarouselBesideTest,
                         ::testing::Values(BesideCase{0, 1, {0}}, BesideCase{1, 2, {0, 1}},
                                           BesideCase{0, 3, {0, 1, 2}}, BesideCase{0, 5, {0, 1, 4}},
                                           BesideCase{4, 5, {0, 3, 4}}, BesideCase{2, 5, {1, 2, 3}},
                                           BesideCase{0, 0, {}}));

TEST(CarouselAutoScrollTest, ThreePicturesRunToPageFourThenJumpBackToOneAndGoOn)
{
    CarouselAutoScroll scroll;
    scroll.setCount(3);
    FakePageView view(scroll);
    QList<int> shown;
    QObject::connect(&scroll, &CarouselAutoScroll::currentIndexChanged,
                     [&] { shown.append(scroll.currentIndex()); });
    // Six ticks give seven moves: the fifth finds page 4, one past the count, so it jumps to 4 mod
    // 3 = 1 and slides to 2 in the same tick.
    for (int i = 0; i < 6; ++i)
        scroll.tick();
    EXPECT_EQ(view.moves, (QStringList{"slide 1", "slide 2", "slide 3", "slide 4", "jump 1",
                                       "slide 2", "slide 3"}));
    // Pictures 2, 3, 1, 2, then the jump to page 1 shows picture 2 still.
    EXPECT_EQ(shown, (QList<int>{1, 2, 0, 1, 2, 0}));
}

TEST(CarouselAutoScrollTest, OnePictureStillSlidesToTheSamePictureOnTheNextPage)
{
    CarouselAutoScroll scroll;
    scroll.setCount(1);
    FakePageView view(scroll);
    for (int i = 0; i < 3; ++i)
        scroll.tick();
    // Page 2 is past the count of one, so the third tick jumps to 2 mod 1 = 0 before it slides to
    // 1.
    EXPECT_EQ(view.moves, (QStringList{"slide 1", "slide 2", "jump 0", "slide 1"}));
    EXPECT_EQ(scroll.currentIndex(), 0);
}

TEST(CarouselAutoScrollTest, NothingMovesWithoutPictures)
{
    CarouselAutoScroll scroll;
    FakePageView view(scroll);
    scroll.tick();
    EXPECT_TRUE(view.moves.isEmpty());
}

TEST(CarouselAutoScrollTest, FewerPicturesKeepTheIndexWithinTheNewCount)
{
    CarouselAutoScroll scroll;
    scroll.setCount(3);
    scroll.onPageChanged(2);
    EXPECT_EQ(scroll.currentIndex(), 2);
    // Index 2 does not exist among two pictures, so it has to be corrected here, without waiting
    // for the next page report.
    scroll.setCount(2);
    EXPECT_EQ(scroll.currentIndex(), 0);
}

TEST(CarouselAutoScrollTest, TimerTurnsThePageEveryPeriod)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(CarouselAutoScroll().period(), 6000ms);
    CarouselAutoScroll scroll(10ms);
    scroll.setCount(2);
    FakePageView view(scroll);
    scroll.start();
    ASSERT_TRUE(waitFor([&] { return view.moves.size() >= 4; }));
    scroll.stop();
    EXPECT_FALSE(scroll.isRunning());
    // Only the first four moves are compared: the jump is followed by a slide in the same tick,
    // and more ticks may have come before stop().
    EXPECT_EQ(view.moves.mid(0, 4), (QStringList{"slide 1", "slide 2", "slide 3", "jump 1"}));
}

TEST(CarouselAutoScrollTest, StartingAgainWhileRunningDoesNotPutTheTurnOff)
{
    using namespace std::chrono_literals;
    CarouselAutoScroll scroll(50ms);
    scroll.setCount(2);
    FakePageView view(scroll);
    scroll.start();
    // The promotion bar starts its carousel at every context, several times a period.
    QTimer contexts;
    QObject::connect(&contexts, &QTimer::timeout, &scroll, &CarouselAutoScroll::start);
    // Several starts fall within one 50 ms period. If start() began the period anew, no turn would
    // ever come and the wait would run out.
    contexts.start(10ms);
    EXPECT_TRUE(waitFor([&] { return !view.moves.isEmpty(); }, 2s));
}

TEST(CarouselAutoScrollTest, BarStartingTenRoundsInJumpsToTheSamePageOfTheFirstRoundFirst)
{
    CarouselAutoScroll scroll;
    scroll.setCount(4);
    FakePageView view(scroll);
    // Ten full rounds in, 40 mod 4 = 0, so the jump keeps picture 0 in view and only the slide
    // after it changes the index.
    scroll.onPageChanged(40);
    EXPECT_EQ(scroll.currentIndex(), 0);
    scroll.tick();
    EXPECT_EQ(view.moves, (QStringList{"jump 0", "slide 1"}));
    EXPECT_EQ(scroll.currentIndex(), 1);
}
