#include <gtest/gtest.h>

#include "support/tools/contrast.h"

namespace {

struct ReadableCase
{
    const char *name;
    QColor wanted;
    QColor background;
    QColor first;
    QColor second;
    QColor expected;
};

class ContrastReadable : public ::testing::TestWithParam<ReadableCase>
{};

TEST_P(ContrastReadable, KeepsTheDesignedColourWhereItReadsElseTakesTheBestAlternative)
{
    const ReadableCase &c = GetParam();
    EXPECT_EQ(Contrast::readable(c.wanted, c.background, {c.first, c.second}).name(),
              c.expected.name());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContrastReadable,
    ::testing::Values(
        // Light text on a dark photo edge: as designed.
        ReadableCase{"designed_reads", QColor("#f0f0f0"), QColor("#202020"), QColor("#202020"),
                     QColor("#f0f0f0"), QColor("#f0f0f0")},
        // The same text on a white photo edge: the dark alternative, wherever it is listed.
        ReadableCase{"dark_first", QColor("#f0f0f0"), QColor("#fefefe"), QColor("#202020"),
                     QColor("#f0f0f0"), QColor("#202020")},
        ReadableCase{"dark_second", QColor("#f0f0f0"), QColor("#fefefe"), QColor("#f8f8f8"),
                     QColor("#101010"), QColor("#101010")},
        // Exactly 3:1 still counts as read (grey #949494 on white is about 3.03:1).
        ReadableCase{"at_the_limit", QColor("#949494"), QColor("#ffffff"), QColor("#000000"),
                     QColor("#000000"), QColor("#949494")},
        // No alternative does better: the designed colour stays.
        ReadableCase{"nothing_better", QColor("#808080"), QColor("#7a7a7a"), QColor("#7c7c7c"),
                     QColor("#787878"), QColor("#808080")}),
    [](const ::testing::TestParamInfo<ReadableCase> &info) { return info.param.name; });

} // namespace
