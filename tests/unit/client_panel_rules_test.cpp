/*
 * Checks four view rules with tables of cases: the client panel, the anonymous panel, the
 * splitting of text into digit runs and the choice of profile placeholder. For the panels and the
 * placeholder, JSON literals pass through the fromJson parsers first, so the JSON key names are
 * tested along with the rule. Each table row holds an input and the expected result, and a
 * parameterised test compares the two. The tests share only constants, so cases can be added or
 * reordered freely.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/view_rules/anonym_panel_state.h"
#include "app/view_rules/client_panel_state.h"
#include "app/view_rules/digit_runs.h"
#include "app/view_rules/profile_placeholder.h"

namespace {

using Json = nlohmann::ordered_json;

const Json kAnna = {{"name", "Анна"}, {"surname", "Петрова"}};
const Json kPromotion = {{"name", "Скидка"}, {"imageUrl", "https://img.example.test/p.png"}};
const Json kRecommendation = {{"name", "Морс"}};

// Wraps the order in an opened context, so a case spells out only the part it is about. The nested
// braces become a JSON object because each inner pair starts with a string key; the lists in the
// cases are built with Json::array to keep them arrays even with one element.
std::optional<AppContext> contextWith(Json order)
{
    return AppContext::fromJson({{"orderOpened", true}, {"order", order}});
}

struct ClientPanelCase
{
    const char *name;
    std::optional<AppContext> context;
    bool shown;
    bool recommendationsMode;
    const char *message;
    int cardHeight;
    bool bonusShown;
};

// GoogleTest finds this overload through the argument's namespace and prints the readable name for
// the parameter. Without it a failure would show the struct's raw bytes, and the test name itself
// holds only an index.
void PrintTo(const ClientPanelCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClientPanelVariants : public ::testing::TestWithParam<ClientPanelCase>
{};

TEST_P(ClientPanelVariants, ShowTheClientTheRightMessageInTheRightCard)
{
    const ClientPanelCase &c = GetParam();
    const ClientPanelState state = ClientPanelState::fromContext(c.context);
    EXPECT_EQ(state.shown, c.shown);
    EXPECT_EQ(state.recommendationsMode, c.recommendationsMode);
    // The title is passed in by the caller, so the state only decides whether to use it. It is
    // expected back just in recommendations mode; the other cases expect the greeting or an empty
    // string.
    EXPECT_EQ(state.message(QStringLiteral("Рекомендуем")), QString::fromUtf8(c.message));
    // The height follows the message: 100 where the expected message is empty, 208 where there is
    // a title or a greeting.
    EXPECT_EQ(state.cardHeight(), c.cardHeight);
    EXPECT_EQ(state.bonusShown, c.bonusShown);
}

// An order without a client keeps the panel hidden even though it has a greeting. Recommendations
// mode needs recommendations and no promotions: with recommendations alone the title replaces "С
// возвращением!", and adding one promotion brings the greeting back. A client with neither a
// message nor recommendations still gets the panel, at height 100. The bonus shows only where
// bonusEarnEnabled is true; a missing key counts as false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientPanelVariants,
    ::testing::Values(
        ClientPanelCase{"no context", std::nullopt, false, false, "", 100, false},
        ClientPanelCase{"anonymous order",
                        contextWith({{"loyalty", {{"clientGreetingMessage", "Привет"}}}}), false,
                        false, "", 100, false},
        ClientPanelCase{"no message, promotions: short card without message",
                        contextWith({{"client", kAnna},
                                     {"loyalty",
                                      {{"promotions", Json::array({kPromotion})},
                                       {"bonusEarnEnabled", true}}}}),
                        true, false, "", 100, true},
        ClientPanelCase{"recommendations, no promotions: the title wins over the greeting",
                        contextWith({{"client", kAnna},
                                     {"loyalty",
                                      {{"recommendations", Json::array({kRecommendation})},
                                       {"clientGreetingMessage", "С возвращением!"}}}}),
                        true, true, "Рекомендуем", 208, false},
        ClientPanelCase{"recommendations beside promotions: the greeting",
                        contextWith({{"client", kAnna},
                                     {"loyalty",
                                      {{"recommendations", Json::array({kRecommendation})},
                                       {"promotions", Json::array({kPromotion})},
                                       {"clientGreetingMessage", "С возвращением!"}}}}),
                        true, false, "С возвращением!", 208, false},
        ClientPanelCase{
            "recommendations alone: the title in a tall card",
            contextWith({{"client", kAnna},
                         {"loyalty", {{"recommendations", Json::array({kRecommendation})}}}}),
            true, true, "Рекомендуем", 208, false},
        ClientPanelCase{"greeting without loyalty lists",
                        contextWith({{"client", kAnna},
                                     {"loyalty",
                                      {{"clientGreetingMessage", "С возвращением!"},
                                       {"bonusEarnEnabled", false}}}}),
                        true, false, "С возвращением!", 208, false}),
    [](const ::testing::TestParamInfo<ClientPanelCase> &info) {
        // GoogleTest allows only letters, digits and underscores in the suffix, and these case
        // names contain spaces and colons, so the index is used.
        return "case" + std::to_string(info.index);
    });

TEST(ClientPanelState, CarriesTheClientsNameBalanceAndPicture)
{
    const ClientPanelState state = ClientPanelState::fromContext(contextWith(
        {{"client", {{"name", "Анна"}, {"surname", "Петрова"}, {"imageUrl", "https://p/a.png"}}},
         {"loyalty", {{"clientPointsTotal", 12500}, {"bonusEarnEnabled", true}}}}));
    // The surname is in the input too, but the state's name holds the first name alone.
    EXPECT_EQ(state.name, QStringLiteral("Анна"));
    EXPECT_EQ(state.imageUrl, QStringLiteral("https://p/a.png"));
    EXPECT_EQ(state.pointsTotal, 12500);
    EXPECT_TRUE(state.bonusShown);
}

struct AnonymCase
{
    const char *name;
    std::optional<AppContext> context;
    bool shown;
};

void PrintTo(const AnonymCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnonymPanelVariants : public ::testing::TestWithParam<AnonymCase>
{};

TEST_P(AnonymPanelVariants, ShowOnlyWithAGreetingOrAnInvitation)
{
    EXPECT_EQ(AnonymPanelState::fromContext(GetParam().context).shown, GetParam().shown);
}

// Either text is enough to show the panel, while QR data without a text is not. The second case
// has a context but no order, which must give the same hidden panel as no context at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnonymPanelVariants,
    ::testing::Values(
        AnonymCase{"no context", std::nullopt, false},
        AnonymCase{"context without order", AppContext::fromJson({{"orderOpened", false}}), false},
        AnonymCase{"only the QR data",
                   contextWith({{"loyalty", {{"anonymousQrData", "https://join.example.test"}}}}),
                   false},
        AnonymCase{"greeting alone",
                   contextWith({{"loyalty", {{"anonymousGreetingText", "Добрый день!"}}}}), true},
        AnonymCase{"invitation alone",
                   contextWith({{"loyalty", {{"anonymousLoyaltyText", "Дарим 500 баллов"}}}}),
                   true}),
    [](const ::testing::TestParamInfo<AnonymCase> &info) {
        return "case" + std::to_string(info.index);
    });

// All three keys are given different values, so a mix-up between the fields would fail here; the
// table above checks visibility only.
TEST(AnonymPanelState, CarriesTheTextsAndTheQrData)
{
    const AnonymPanelState state = AnonymPanelState::fromContext(
        contextWith({{"loyalty",
                      {{"anonymousGreetingText", "Добрый день!"},
                       {"anonymousLoyaltyText", "Дарим 500 баллов"},
                       {"anonymousQrData", "https://join.example.test"}}}}));
    EXPECT_EQ(state.greeting, QStringLiteral("Добрый день!"));
    EXPECT_EQ(state.loyaltyText, QStringLiteral("Дарим 500 баллов"));
    EXPECT_EQ(state.qrData, QStringLiteral("https://join.example.test"));
}

using Run = DigitRuns::Run;

struct DigitRunsCase
{
    const char *text;
    // The runs in order, each as start, length and whether it is digits. Positions count QString
    // characters, not UTF-8 bytes: "Дарим " is 6 long here although it takes 11 bytes.
    QList<Run> runs;
};

class DigitRunsSplit : public ::testing::TestWithParam<DigitRunsCase>
{};

TEST_P(DigitRunsSplit, CutsATextIntoDigitRunsAndTheTextBetweenThem)
{
    EXPECT_EQ(DigitRuns::split(QString::fromUtf8(GetParam().text)), GetParam().runs);
}

// The runs cover the whole text without gaps: "Дарим 500 баллов" gives 0–5, 6–8 and 9–15, 16
// characters in all. A space ends a digit run, so "1 000" is three runs and not one number, and a
// percent sign belongs to the text after the digits. Empty text gives an empty list, not one empty
// run.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitRunsSplit,
    ::testing::Values(DigitRunsCase{"", {}}, DigitRunsCase{"500", {{0, 3, true}}},
                      DigitRunsCase{"Дарим 500 баллов",
                                    {{0, 6, false}, {6, 3, true}, {9, 7, false}}},
                      DigitRunsCase{"1 000 за 2 визита",
                                    {{0, 1, true},
                                     {1, 1, false},
                                     {2, 3, true},
                                     {5, 4, false},
                                     {9, 1, true},
                                     {10, 7, false}}},
                      DigitRunsCase{"Скидка 10%", {{0, 7, false}, {7, 2, true}, {9, 1, false}}}));

struct PlaceholderCase
{
    const char *name;
    // Kept as JSON and parsed in the test body, so the table covers how missing and empty keys are
    // read as well as the choice itself.
    Json design;
    ProfilePlaceholder expected;
};

void PrintTo(const PlaceholderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfilePlaceholderChoice : public ::testing::TestWithParam<PlaceholderCase>
{};

TEST_P(ProfilePlaceholderChoice, PicksTheDesignsNeutralPictureOrThePackagedSilhouette)
{
    EXPECT_EQ(ProfilePlaceholder::choose(DesignConfig::fromJson(GetParam().design)),
              GetParam().expected);
}

using Kind = ProfilePlaceholder::Kind;
const QString kSilhouette = QStringLiteral("assets/images/profile_male.svg");

// A non-empty neutral picture wins and is drawn from the design's own path. Without it the
// packaged silhouette is used, and the other two keys decide only its kind: if either the female
// or the male picture is set it is packagedImage, otherwise tintedDefault. "f.png" and "m.png" are
// therefore never expected as a path. The last case needs the male key to show that an empty
// neutral string falls through to this second step.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilePlaceholderChoice,
    ::testing::Values(
        PlaceholderCase{"none", Json::object(), {Kind::tintedDefault, kSilhouette}},
        PlaceholderCase{"neutral",
                        {{"avatar_placeholder_neutral", "media/avatar/neutral.svg"}},
                        {Kind::designImage, QStringLiteral("media/avatar/neutral.svg")}},
        PlaceholderCase{"all three: only the neutral one is drawn",
                        {{"avatar_placeholder_female", "f.png"},
                         {"avatar_placeholder_male", "m.png"},
                         {"avatar_placeholder_neutral", "n.png"}},
                        {Kind::designImage, QStringLiteral("n.png")}},
        PlaceholderCase{"female only: the silhouette untinted",
                        {{"avatar_placeholder_female", "f.png"}},
                        {Kind::packagedImage, kSilhouette}},
        PlaceholderCase{"male only: the silhouette untinted",
                        {{"avatar_placeholder_male", "m.png"}},
                        {Kind::packagedImage, kSilhouette}},
        PlaceholderCase{"empty neutral counts as none",
                        {{"avatar_placeholder_neutral", ""}, {"avatar_placeholder_male", "m.png"}},
                        {Kind::packagedImage, kSilhouette}}),
    [](const ::testing::TestParamInfo<PlaceholderCase> &info) {
        return "case" + std::to_string(info.index);
    });

} // namespace
