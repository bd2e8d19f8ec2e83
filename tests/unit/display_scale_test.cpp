/*
 * Checks how a display size becomes scale factors for width, height and fonts. `init` picks the
 * reference size whose aspect ratio is nearer, 4:3 or square, divides the display by it and then
 * notifies listeners. The table covers that choice, and the single tests cover the state before
 * `init`, a missing display and the listeners.
 */
#include <gtest/gtest.h>

#include "app/services/service_display_scale.h"
#include "support/test_registry.h"

namespace {

class DisplayScaleTest : public RegistryTest
{
protected:
    ServiceDisplayScale scale;
};

// One display and what must come out of it. `width`, `height` and `font` are factors, read back by
// scaling 1.
struct ScaleCase
{
    QSizeF logical;
    qreal ratio;
    QSizeF reference;
    double width;
    double height;
    double font;
    bool wide;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `ScaleCase`. Without it a failing case is shown as raw bytes.
void PrintTo(const ScaleCase &c, std::ostream *out)
{
    *out << c.logical.width() << "x" << c.logical.height() << " ratio " << c.ratio;
}

class DisplayScaleTable : public RegistryTest, public ::testing::WithParamInterface<ScaleCase>
{};

} // namespace

TEST_P(DisplayScaleTable, ChoosesTheNearestReferenceAndDerivesTheFactors)
{
    const ScaleCase &c = GetParam();
    ServiceDisplayScale scale;
    scale.init(DisplayMetrics{c.logical, c.ratio});
    // The reported reference is multiplied by the pixel ratio, so ratio 2 turns 1024x768 into
    // 2048x1536.
    EXPECT_EQ(scale.defaultSize(), c.reference * c.ratio);
    EXPECT_DOUBLE_EQ(scale.scaleW(1), c.width);
    EXPECT_DOUBLE_EQ(scale.scaleH(1), c.height);
    EXPECT_DOUBLE_EQ(scale.scaleF(1), c.font);
    EXPECT_EQ(scale.isWideScreen(), c.wide);
}

// In the first row the aspect 1.778 is nearer to 1.333 than to 1, so the factors are 1920 / 1024 =
// 1.875 and 1080 / 768 = 1.40625. The font factor is the smaller of the two in each row.
INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayScaleTable,
    ::testing::Values(
        ScaleCase{{1920, 1080}, 1, {1024, 768}, 1.875, 1.40625, 1.40625, true},
        ScaleCase{{1080, 1080}, 1, {768, 768}, 1.40625, 1.40625, 1.40625, false},
        // Aspect 1.164 is nearer to square (0.164) than to 4:3 (0.170).
        ScaleCase{{1280, 1100}, 1, {768, 768}, 1280.0 / 768, 1100.0 / 768, 1100.0 / 768, false},
        ScaleCase{{768, 1024}, 1, {768, 768}, 1.0, 1024.0 / 768, 1.0, false},
        // The ratio cancels out: same factors as ratio 1.
        ScaleCase{{1920, 1080}, 2, {1024, 768}, 1.875, 1.40625, 1.40625, true},
        // An exact tie goes to 4:3: aspect 7/6 is 1/6 from both.
        ScaleCase{{1400, 1200}, 1, {1024, 768}, 1400.0 / 1024, 1200.0 / 768, 1400.0 / 1024, true}));

TEST_F(DisplayScaleTest, StartsUnscaledAndWide)
{
    EXPECT_EQ(scale.scaleW(10), 10);
    EXPECT_EQ(scale.scaleF(10), 10);
    EXPECT_TRUE(scale.isWideScreen());
}

TEST_F(DisplayScaleTest, FontScaleOf28OnFullHd)
{
    scale.init(DisplayMetrics{{1920, 1080}, 1});
    EXPECT_DOUBLE_EQ(scale.scaleF(28), 39.375);
    EXPECT_DOUBLE_EQ(scale.scale().w(100), 187.5);
    EXPECT_TRUE(logged(QStringLiteral("Display size h[1080.0] w[1920.0]")));
    EXPECT_TRUE(logged(QStringLiteral("Default size Size(1024.0, 768.0)")));
    EXPECT_TRUE(logged(QStringLiteral("ScaleFactor in app w[1.875] h[1.40625] fs[1.40625]")));
}

TEST_F(DisplayScaleTest, UnmountedRootKeepsTheFactors)
{
    scale.init(DisplayMetrics{{1920, 1080}, 1});
    // No metrics means the root is gone. The factors from the last good call stay in force and an
    // error is logged.
    scale.init(std::nullopt);
    EXPECT_DOUBLE_EQ(scale.scaleW(1), 1.875);
    EXPECT_TRUE(logged(QStringLiteral("Error init context is Null or not mounted")));
}

TEST_F(DisplayScaleTest, ListenersRunInOrderAfterEveryInitUntilRemoved)
{
    QStringList calls;
    const auto first = scale.addListener([&] { calls << QStringLiteral("first"); });
    // Reads the factor from inside the callback, which shows that `init` stores the new factors
    // before it notifies. The last run is on the reference size itself, hence factor 1.
    scale.addListener([&] { calls << QStringLiteral("second %1").arg(scale.scaleW(1)); });
    scale.init(DisplayMetrics{{1920, 1080}, 1});
    scale.removeListener(first);
    scale.init(DisplayMetrics{{1024, 768}, 1});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second 1.875"),
                                  QStringLiteral("second 1")}));
}
