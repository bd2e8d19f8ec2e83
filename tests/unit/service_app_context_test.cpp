#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/di.h"
#include "app/models/events/event_app_context_changed.h"
#include "app/services/failed_image_urls.h"
#include "app/services/service_app_context.h"
#include "support/fixtures.h"
#include "support/test_registry.h"

namespace {

class ServiceAppContextTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        subscription =
            EventBusSubscription(service<ToolsEventBus>().subscribe<EventAppContextChanged>(
                [this](const EventAppContextChanged &) {
                    ++events;
                    contextSeen = service<ServiceAppContext>().payload().has_value();
                }));
    }

    static AppContext context() { return AppContext::fromJson(fixtureJson("app_context.json")); }

    // A context with idle images g1 and g2 and one promotion per image address.
    static AppContext contextWithPromotions(const QStringList &imageUrls)
    {
        nlohmann::ordered_json promotions = nlohmann::ordered_json::array();
        for (const QString &url : imageUrls)
            promotions.push_back({{"name", "promo"}, {"imageUrl", url.toStdString()}});
        return AppContext::fromJson(
            {{"greetingPromoImages", {"http://127.0.0.1/g1.png", "http://127.0.0.1/g2.png"}},
             {"order", {{"loyalty", {{"promotions", promotions}}}}}});
    }

    static QStringList imagesOf(const QList<Promotion> &promotions)
    {
        QStringList urls;
        for (const Promotion &promotion : promotions)
            urls.append(promotion.imageUrl());
        return urls;
    }

    EventBusSubscription subscription;
    int events = 0;
    bool contextSeen = false;
};

TEST_F(ServiceAppContextTest, EverySetContextIsAnnouncedAfterItIsStored)
{
    service<ServiceAppContext>().setContext(context());
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(contextSeen);
    service<ServiceAppContext>().setContext(context());
    EXPECT_EQ(events, 2);
    EXPECT_EQ(*service<ServiceAppContext>().payload(), context());
}

TEST_F(ServiceAppContextTest, ClearForgetsTheContextSilently)
{
    service<ServiceAppContext>().setContext(context());
    service<ServiceAppContext>().clear();
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    EXPECT_EQ(events, 1);
}

TEST_F(ServiceAppContextTest, GettersAreEmptyWithoutContextOrOrder)
{
    EXPECT_TRUE(service<ServiceAppContext>().getPromotions().isEmpty());
    EXPECT_TRUE(service<ServiceAppContext>().getGreetingPromoImages().isEmpty());
    service<ServiceAppContext>().setContext(AppContext());
    EXPECT_TRUE(service<ServiceAppContext>().getPromotions().isEmpty());
    EXPECT_TRUE(service<ServiceAppContext>().getGreetingPromoImages().isEmpty());
}

TEST_F(ServiceAppContextTest, FailedImagesStayOutForTheRestOfTheProcess)
{
    const QString a = QStringLiteral("http://127.0.0.1/a.png");
    const QString b = QStringLiteral("http://127.0.0.1/b.png");
    const QString c = QStringLiteral("http://127.0.0.1/c.png");
    auto &store = service<ServiceAppContext>();
    store.setContext(contextWithPromotions({a, b, c}));
    EXPECT_EQ(imagesOf(store.getPromotions()), (QStringList{a, b, c}));

    store.addFailedImageUrl(b, ImageFailure::lasting);
    store.addFailedImageUrl(QStringLiteral("http://127.0.0.1/g1.png"), ImageFailure::lasting);
    EXPECT_EQ(imagesOf(store.getPromotions()), (QStringList{a, c}));
    EXPECT_EQ(store.getGreetingPromoImages(),
              QStringList{QStringLiteral("http://127.0.0.1/g2.png")});

    // A later context that lists the image again still does not get it shown.
    store.setContext(contextWithPromotions({b, c, a}));
    EXPECT_EQ(imagesOf(store.getPromotions()), (QStringList{c, a}));
    // Only the whole address counts.
    store.addFailedImageUrl(QStringLiteral("http://127.0.0.1/c"), ImageFailure::lasting);
    EXPECT_EQ(imagesOf(store.getPromotions()), (QStringList{c, a}));
}

} // namespace

namespace {

using namespace std::chrono_literals;

const QDateTime kStart(QDate(2026, 3, 5), QTime(6, 0));
const QString kUrl = QStringLiteral("http://127.0.0.1/greeting.png");

} // namespace

TEST(FailedImageUrlsTest, WaitDoublesFromAMinuteUpToAnHour)
{
    const std::chrono::minutes expected[] = {1min, 2min, 4min, 8min, 16min, 32min, 60min, 60min};
    for (int failures = 1; failures <= 8; ++failures)
        EXPECT_EQ(FailedImageUrls::waitAfter(failures), expected[failures - 1]) << failures;
    EXPECT_EQ(FailedImageUrls::waitAfter(1000), 60min);
}

TEST(FailedImageUrlsTest, PassingFailureIsDueAfterItsWaitAndWaitsLongerAfterEveryFailedTry)
{
    FailedImageUrls failed;
    failed.add(kUrl, ImageFailure::passing, kStart);
    EXPECT_TRUE(failed.contains(kUrl));
    EXPECT_EQ(failed.nextRetry(), kStart.addSecs(60));
    EXPECT_TRUE(failed.takeDue(kStart.addSecs(59)).isEmpty());

    const QDateTime firstTry = kStart.addSecs(60);
    EXPECT_EQ(failed.takeDue(firstTry), QStringList{kUrl});
    // Held out while it is tried, and not due twice.
    EXPECT_TRUE(failed.contains(kUrl));
    EXPECT_EQ(failed.nextRetry(), std::nullopt);
    EXPECT_TRUE(failed.takeDue(firstTry.addSecs(3600)).isEmpty());

    // The try failed as well: twice the wait. A failure reported again meanwhile changes nothing.
    failed.add(kUrl, ImageFailure::passing, firstTry);
    failed.add(kUrl, ImageFailure::passing, firstTry.addSecs(30));
    EXPECT_EQ(failed.nextRetry(), firstTry.addSecs(120));
    EXPECT_EQ(failed.takeDue(firstTry.addSecs(120)), QStringList{kUrl});

    // Loaded: shown again, and the next failure starts at a minute.
    failed.forget(kUrl);
    EXPECT_FALSE(failed.contains(kUrl));
    const QDateTime later = kStart.addDays(1);
    failed.add(kUrl, ImageFailure::passing, later);
    EXPECT_EQ(failed.nextRetry(), later.addSecs(60));
}

TEST(FailedImageUrlsTest, LastingFailureIsNeverDue)
{
    FailedImageUrls failed;
    failed.add(kUrl, ImageFailure::lasting, kStart);
    EXPECT_EQ(failed.nextRetry(), std::nullopt);
    EXPECT_TRUE(failed.takeDue(kStart.addDays(30)).isEmpty());
    EXPECT_TRUE(failed.contains(kUrl));
    // Another address is another picture.
    EXPECT_FALSE(failed.contains(kUrl + QStringLiteral("?v=2")));
}

TEST(FailedImageUrlsTest, ClockSetBackPastTheFailureMakesItDue)
{
    FailedImageUrls failed;
    failed.add(kUrl, ImageFailure::passing, kStart);
    EXPECT_EQ(failed.takeDue(kStart.addSecs(-3600)), QStringList{kUrl});
}
