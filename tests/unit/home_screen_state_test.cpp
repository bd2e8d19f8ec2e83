/*
 * Checks the rules that turn the current order context into what the guest screen shows: idle
 * pictures, payment overlay, client, promotion bar and the text of the payment dialog. Contexts
 * are written as JSON and parsed by AppContext, so the parsing of missing fields is tested along
 * with the decisions. The home screen decision reads its context and the list of failed pictures
 * from a shared service, whereas the payment state is computed from the context alone. The staff
 * buttons at the end are tested against a real timer.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QSignalSpy>

#include "app/di.h"
#include "app/services/service_app_context.h"
#include "app/view_rules/home_screen_decision.h"
#include "app/view_rules/payment_dialog_state.h"
#include "app/view_rules/staff_buttons.h"
#include "support/test_registry.h"

namespace {

using Json = nlohmann::ordered_json;

// The idle test marks both of these addresses as failed, so they have to stay equal to the ones
// written there.
const Json kGreeting = Json::array({"http://127.0.0.1/g1.png", "http://127.0.0.1/g2.png"});

class HomeScreenDecisionTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    }

    // Replaces the whole context but keeps the failed addresses already noted in the service,
    // which lets a test mark pictures as failed first and decide afterwards.
    HomeScreenDecision decideFor(const Json &context)
    {
        service<ServiceAppContext>().setContext(AppContext::fromJson(context));
        return HomeScreenDecision::decide(service<ServiceAppContext>());
    }
};

TEST_F(HomeScreenDecisionTest, NoContextShowsAnEmptyOrderScreenNeverTheIdleScreen)
{
    // setContext() has not been called here, so the decision meets a service without a context,
    // not one with an empty context.
    const HomeScreenDecision decision = HomeScreenDecision::decide(service<ServiceAppContext>());
    EXPECT_FALSE(decision.showIdle);
    EXPECT_FALSE(decision.showPayment);
    EXPECT_FALSE(decision.client.has_value());
    EXPECT_FALSE(decision.showPromoBar());
}

TEST_F(HomeScreenDecisionTest, ClosedOrderWithGreetingImagesShowsTheIdleScreen)
{
    // The second call leaves orderOpened out: a missing flag counts as a closed order.
    EXPECT_TRUE(decideFor({{"greetingPromoImages", kGreeting}, {"orderOpened", false}}).showIdle);
    EXPECT_TRUE(decideFor({{"greetingPromoImages", kGreeting}}).showIdle);
}

TEST_F(HomeScreenDecisionTest, OpenOrderWinsOverGreetingImages)
{
    EXPECT_FALSE(decideFor({{"greetingPromoImages", kGreeting}, {"orderOpened", true}}).showIdle);
}

TEST_F(HomeScreenDecisionTest, IdleNeedsAtLeastOneImageThatLoads)
{
    // Without greeting pictures there is nothing to show while idle, even though the order is
    // closed.
    EXPECT_FALSE(decideFor({{"orderOpened", false}}).showIdle);
    // Both greeting addresses have to fail, since one picture that still loads is enough for the
    // idle screen.
    service<ServiceAppContext>().addFailedImageUrl(QStringLiteral("http://127.0.0.1/g1.png"),
                                                   ImageFailure::lasting);
    service<ServiceAppContext>().addFailedImageUrl(QStringLiteral("http://127.0.0.1/g2.png"),
                                                   ImageFailure::lasting);
    EXPECT_FALSE(decideFor({{"greetingPromoImages", kGreeting}, {"orderOpened", false}}).showIdle);
}

// One row of the payment table: either the screen name or the order's status is enough to bring up
// the overlay.
struct PaymentCase
{
    const char *screen;
    const char *status;
    bool payment;
};

class HomeScreenPayment : public HomeScreenDecisionTest,
                          public ::testing::WithParamInterface<PaymentCase>
{};

TEST_P(HomeScreenPayment, OverlayFollowsThePayScreenOrAClosedOrder)
{
    // The order is open in all rows, so the overlay cannot be confused with the effect of a closed
    // orderOpened flag.
    const Json context = {{"currentIikoScreen", GetParam().screen},
                          {"orderOpened", true},
                          {"order", {{"status", GetParam().status}}}};
    EXPECT_EQ(decideFor(context).showPayment, GetParam().payment);
}

// The last row differs from the second only in the case of "closed": the status is compared
// case-sensitively.
INSTANTIATE_TEST_SUITE_P(Screens, HomeScreenPayment,
                         ::testing::Values(PaymentCase{"OrderPayScreen", "New", true},
                                           PaymentCase{"OrderScreen", "Closed", true},
                                           PaymentCase{"OrderScreen", "New", false},
                                           PaymentCase{"OrderScreen", "closed", false}));

TEST_F(HomeScreenDecisionTest, ClientAndPromotionBarComeFromTheOrder)
{
    const HomeScreenDecision withClient =
        decideFor({{"orderOpened", true},
                   {"order",
                    {{"client", {{"name", "Анна"}}},
                     {"loyalty", {{"recommendations", Json::array({{{"name", "Чизкейк"}}})}}}}}});
    // Must be an assertion, because the next line dereferences the optional client.
    ASSERT_TRUE(withClient.client.has_value());
    EXPECT_EQ(withClient.client->name(), QStringLiteral("Анна"));
    EXPECT_TRUE(withClient.showPromoBar());

    // An order that is present but empty gives neither a client nor recommendations, so there is
    // nothing to fill the bar with.
    const HomeScreenDecision anonymous =
        decideFor({{"orderOpened", true}, {"order", Json::object()}});
    EXPECT_FALSE(anonymous.client.has_value());
    EXPECT_FALSE(anonymous.showPromoBar());
}

TEST_F(HomeScreenDecisionTest, PromotionsWithFailedImagesAreLeftOut)
{
    // The address is marked before the decision is made, since the filtering happens while
    // deciding. The only promotion drops out, and the bar goes with it.
    service<ServiceAppContext>().addFailedImageUrl(QStringLiteral("http://127.0.0.1/p.png"),
                                                   ImageFailure::lasting);
    const HomeScreenDecision decision = decideFor(
        {{"orderOpened", true},
         {"order",
          {{"loyalty",
            {{"promotions", Json::array({{{"imageUrl", "http://127.0.0.1/p.png"}}})}}}}}});
    EXPECT_TRUE(decision.promotions.isEmpty());
    EXPECT_FALSE(decision.showPromoBar());
}

// The first three fields are the input and the last three the expected state.
struct PaymentStateCase
{
    const char *status;
    // The client's JSON, or none for an anonymous guest.
    const char *client;
    // Zero points suppress the bonus even for a known client with a paid order.
    qint64 earned;
    bool paid;
    bool bonusShown;
    const char *clientName;
};

class PaymentDialogStates : public ::testing::TestWithParam<PaymentStateCase>
{};

TEST_P(PaymentDialogStates, ThanksByNameAndShowsEarnedPointsOnlyForClients)
{
    const PaymentStateCase &c = GetParam();
    // The points are present in every row, so an anonymous guest's missing bonus comes from the
    // missing client and not from missing points.
    Json order = {{"status", c.status}, {"loyalty", {{"orderPointsEarned", c.earned}}}};
    if (c.client)
        order["client"] = Json::parse(c.client);
    const PaymentDialogState state =
        PaymentDialogState::fromContext(AppContext::fromJson({{"order", order}}));
    EXPECT_EQ(state.paid, c.paid);
    EXPECT_EQ(state.bonusShown, c.bonusShown);
    EXPECT_EQ(state.clientName, QString::fromUtf8(c.clientName));
}

// The bonus needs a closed order, a client and points above zero together. The first, second and
// last rows each lack one of the three; the row with an empty name shows that a nameless client
// still counts as a client.
INSTANTIATE_TEST_SUITE_P(
    States, PaymentDialogStates,
    ::testing::Values(PaymentStateCase{"New", R"({"name": "Анна"})", 150, false, false, "Анна"},
                      PaymentStateCase{"Closed", nullptr, 150, true, false, ""},
                      PaymentStateCase{"Closed", R"({"name": "Анна"})", 150, true, true, "Анна"},
                      PaymentStateCase{"Closed", R"({"name": ""})", 150, true, true, ""},
                      PaymentStateCase{"Closed", R"({"name": "Анна"})", 0, true, false, "Анна"}));

TEST(PaymentDialogState, NoContextReadsAsWaitingForPayment)
{
    const PaymentDialogState state = PaymentDialogState::fromContext(std::nullopt);
    EXPECT_FALSE(state.paid);
    EXPECT_FALSE(state.bonusShown);
}

TEST(PaymentDialogState, OnlyTheFirstPlaceholderTakesTheName)
{
    // Names go in at the first %s alone, so a second one stays as written, and a text without a
    // placeholder comes back unchanged.
    EXPECT_EQ(PaymentDialogState::withClientName(QStringLiteral("%s, спасибо, %s"),
                                                 QStringLiteral("Анна")),
              QStringLiteral("Анна, спасибо, %s"));
    EXPECT_EQ(PaymentDialogState::withClientName(QStringLiteral("Спасибо"), QStringLiteral("Анна")),
              QStringLiteral("Спасибо"));
}

class StaffButtonsTest : public RegistryTest
{
protected:
    // Short enough that a test can wait for the buttons to hide by themselves.
    static constexpr std::chrono::milliseconds kHide{50};
    StaffButtons buttons{kHide};
};

TEST_F(StaffButtonsTest, DoubleTapShowsThemAndTheyHideOnTheirOwn)
{
    QSignalSpy changes(&buttons, &StaffButtons::visibleChanged);
    buttons.onDoubleTap();
    EXPECT_TRUE(buttons.isVisible());
    EXPECT_TRUE(waitFor([&] { return !buttons.isVisible(); }));
    // One change for showing and one for hiding; a third would mean a signal without a change of
    // state.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(StaffButtonsTest, SecondDoubleTapHidesAtOnceAndAThirdStartsAFreshTimer)
{
    buttons.onDoubleTap();
    buttons.onDoubleTap();
    EXPECT_FALSE(buttons.isVisible());
    // The third tap shows the buttons again, and they must still hide without a further tap, so
    // hiding by hand may not leave the timer disabled.
    buttons.onDoubleTap();
    EXPECT_TRUE(buttons.isVisible());
    EXPECT_TRUE(waitFor([&] { return !buttons.isVisible(); }));
}

} // namespace
