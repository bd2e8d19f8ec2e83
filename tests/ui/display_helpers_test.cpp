/*
 * Tests small display widgets by reading the properties they expose: the slider indicator, the
 * dish placeholder, the animated counter and the page slide. The parameterised fixture builds one
 * QML scene whose root forwards the values of its children, while the counter and slide tests
 * build a scene of their own. Animated values are recorded on their way, through a signal spy or a
 * QML list, so that the steps are checked as well as the end.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "qml_view_test.h"
#include "views/widgets/animated_counter_text.h"

namespace {

// The root passes on what the tests set and read. counterText reaches the label through
// children[0].children[0], so it depends on how the indicator nests its items.
const char *const kHelpers = R"(
import QtQuick
import GuestScreen

Item {
    property alias count: indicator.count
    property alias current: indicator.current
    readonly property string mode: indicator.mode
    readonly property real indicatorWidth: indicator.implicitWidth
    readonly property string counterText: indicator.children[0].children[0].text
    readonly property real stubHeight: dish.implicitHeight

    WidgetSliderIndicator { id: indicator }
    WidgetDishPlaceholder { id: dish; width: 200 }
    WidgetShimmerPlaceholder { width: 300; height: 40 }
}
)";

// The current page counts from 0, so 2 of 8 reads "3 / 8". Two dots take 2 * 10 + 5 + 2 * 5 = 35
// and five take 50 + 20 + 10 = 80. In the modern style four of the five are 6 wide, which gives 10
// + 24 + 20 + 10 = 64.
struct IndicatorCase
{
    const char *style;
    int count;
    int current;
    const char *mode;
    qreal width;
    const char *counterText;
};

void PrintTo(const IndicatorCase &c, std::ostream *os)
{
    *os << c.style << " count " << c.count;
}

// Dots are 10 wide 5 apart in a box padded by 5; the modern style shrinks all but the current.
const IndicatorCase kIndicatorCases[] = {
    {"basic", 0, 0, "none", 0, ""},          {"basic", 1, 0, "none", 0, ""},
    {"basic", 2, 1, "dots", 35, ""},         {"basic", 5, 2, "dots", 80, ""},
    {"classic", 5, 0, "dots", 80, ""},       {"modern", 5, 4, "dots", 64, ""},
    {"basic", 6, 0, "counter", 50, "1 / 6"}, {"modern", 8, 2, "counter", 50, "3 / 8"},
};

class DisplayHelpersTest : public QmlViewTest, public ::testing::WithParamInterface<IndicatorCase>
{
protected:
    // GetParam() must stay out of here: the dish test runs on this fixture through TEST_F, where
    // there is no parameter. AppAssets is replaced before the scene is created, so the widgets
    // meet the new registration.
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registry->unregister<AppAssets>();
        registry->registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
        createView(kHelpers);
    }
};

class AnimatedCounterTest : public QmlViewTest
{};

class PageSlideTest : public QmlViewTest
{};

} // namespace

TEST_P(DisplayHelpersTest, IndicatorShowsNothingDotsOrAPageCounter)
{
    const IndicatorCase &c = GetParam();
    // The scene already exists, so the indicator has to follow a change of style while it is
    // shown.
    service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(c.style));
    view->setProperty("count", c.count);
    view->setProperty("current", c.current);
    EXPECT_EQ(view->property("mode").toString(), QString::fromLatin1(c.mode));
    EXPECT_EQ(view->property("indicatorWidth").toReal(), c.width);
    if (QString::fromLatin1(c.mode) == QLatin1String("counter")) {
        EXPECT_EQ(view->property("counterText").toString(), QString::fromLatin1(c.counterText));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayHelpersTest, ::testing::ValuesIn(kIndicatorCases));

TEST_F(DisplayHelpersTest, DishWithoutADesignPlaceholderShowsTheStubAtItsProportions)
{
    // At a width of 200 the height must come to 200 * 180 / 240 = 150.
    ASSERT_TRUE(waitFor([&] { return view->property("stubHeight").toReal() > 0; }));
    // The packaged drawing is 240 by 180.
    EXPECT_DOUBLE_EQ(view->property("stubHeight").toReal(), 150);
}

TEST_F(AnimatedCounterTest, FirstValueShowsAtOnceThenEveryFrameCountsOnToTheNewValue)
{
    createView(R"(
import QtQuick
import GuestScreen

WidgetAnimatedCounter { value: 100; duration: 300; separator: "."; suffix: " ₽" }
)");
    EXPECT_EQ(view->property("text").toString(), QStringLiteral("100 ₽"));
    // The signal is named as a string because it is looked up on the QML object at run time. The
    // spy starts after the first text, so it holds only the count from 100 to 1500.
    QSignalSpy shown(view.get(), SIGNAL(textChanged(QString)));

    view->setProperty("value", 1500);
    ASSERT_TRUE(waitFor([&] { return view->property("text").toString() == "1.500 ₽"; }));
    // Numbers on the way, each one higher than the last.
    ASSERT_GT(shown.size(), 2);
    int previous = 100;
    for (const QList<QVariant> &text : std::as_const(shown)) {
        // Strips the grouping dot and the suffix, so "1.234 ₽" becomes 1234. A repeated number
        // fails here just as a lower one does.
        const int number = text.at(0).toString().remove('.').remove(" ₽").toInt();
        EXPECT_GT(number, previous) << text.at(0).toString().toStdString();
        previous = number;
    }

    // The same value again starts no count.
    shown.clear();
    view->setProperty("value", 1500);
    QTest::qWait(50);
    EXPECT_TRUE(shown.isEmpty());
}

TEST(AnimatedCounterTextTest, AFrameThatLeavesTheDigitsAsTheyWereChangesNoText)
{
    AnimatedCounterText counter;
    counter.setPrefix(QStringLiteral("+ "));
    QSignalSpy changed(&counter, &AnimatedCounterText::textChanged);
    // 100.2 gives the first text, "+ 100", and the next two values round to the same. 100.6 turns
    // it into "+ 101", which the last two keep, hence two changes from six values.
    for (const double value : {100.2, 100.4, 100.49, 100.6, 100.7, 101.2})
        counter.setValue(value);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(counter.text(), QStringLiteral("+ 101"));
    // The counter keeps the unrounded 101.2, so more places bring out "101.20" without a new
    // value.
    counter.setDecimalPlaces(2);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(counter.text(), QStringLiteral("+ 101.20"));
}

TEST_F(PageSlideTest, ThePagesMoveInWholePixelsAndLandExactlyWhereSent)
{
    createView(R"(
import QtQuick
import GuestScreen

Flickable {
    id: list

    property list<real> steps
    function slideTo(x) { slide.slideTo(x) }

    width: 100; height: 50
    contentWidth: 10000; contentHeight: 50
    onContentXChanged: steps.push(contentX)

    PageSlide { id: slide; view: list; duration: 200 }
}
)");
    // A QML function with untyped parameters takes them as QVariant.
    QMetaObject::invokeMethod(view.get(), "slideTo", Q_ARG(QVariant, 1234.5));
    ASSERT_TRUE(waitFor([&] { return view->property("contentX").toReal() == 1234.5; }));
    QList<qreal> steps = view->property("steps").value<QList<qreal>>();
    ASSERT_GT(steps.size(), 2);
    // The target lies between two pixels on purpose: the last step must be 1234.5 itself, so it is
    // taken off before the others are checked for whole numbers.
    EXPECT_EQ(steps.takeLast(), 1234.5);
    for (const qreal x : std::as_const(steps))
        EXPECT_EQ(x, std::round(x)) << "a step between two pixels: " << x;
}
