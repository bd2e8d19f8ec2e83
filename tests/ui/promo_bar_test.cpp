/*
 * Exercises the promotion bar from its page model up to the QML items, with pictures fetched from
 * a local HTTP server. A test stores promotions and recommended dishes in the application context;
 * the controller turns both lists into pages, updates its model and runs or stops the timer. The
 * QML tests put a widget on top and read sizes, fonts and positions back from the item tree.
 * Routes and services are set up before the test body, which creates the controllers and views.
 * Loading and layout can finish after a call returns, so such checks wait for a condition or pause
 * briefly.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "app/services/service_dish_images.h"
#include "app/tools/tools_mapper_decimal.h"
#include "qml_view_test.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock.h"
#include "support/test_images.h"
#include "views/promo/promo_bar_controller.h"
#include "views/promo/promo_name_text.h"
#include "views/recommendation/dish_color.h"
#include "views/recommendation/recommendation_card.h"

namespace {

using Json = nlohmann::ordered_json;

// The two corners differ in all three channels, so a colour taken from the wrong side cannot
// match.
const QColor kLeft(10, 20, 30);
const QColor kRight(200, 150, 100);

// The promotion bar, its dish cards and promotion names over the stored context, with the
// pictures served on loopback ("/html.png" is a web page, "/missing.png" answers 404).
class PromoBarTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registerOrderServices();
        registry->unregister<ImageCacheManager>();
        // The path is worked out now and captured by value, because the factory runs later, at
        // first use. A directory under tempDir keeps these pictures apart from the ordinary cache.
        registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images")] {
            return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir);
        });
        registry->registerLazySingleton<ServiceDishImages>([] { return makeServiceDishImages(); });
        for (const char *path : {"/promo1.png", "/promo2.png"}) {
            http.server().route(QString::fromLatin1(path), [] {
                return QHttpServerResponse("image/png", TestImages::png(QSize(60, 60), Qt::red));
            });
        }
        http.server().route("/dish.png", [] {
            return QHttpServerResponse("image/png", TestImages::photoWithCorners(kLeft, kRight));
        });
        // 60x200 and 400x60 lie on either side of the card's own proportions, so fitting by width
        // and covering the area give different results.
        http.server().route("/tall.png", [] {
            return QHttpServerResponse("image/png", TestImages::png(QSize(60, 200), Qt::blue));
        });
        http.server().route("/wide.png", [] {
            return QHttpServerResponse("image/png", TestImages::png(QSize(400, 60), Qt::blue));
        });
        // The status and content type say all is well, so the download succeeds and the failure
        // shows up when the picture is decoded.
        http.server().route("/html.png", [] {
            return QHttpServerResponse("image/png", QByteArray("<html>no picture</html>"));
        });
    }

    static Json promotion(const QString &name, const QString &imageUrl)
    {
        return {{"name", name.toStdString()},
                {"tags", Json::array({"Хит"})},
                {"imageUrl", imageUrl.toStdString()}};
    }
    static Json dish(int n, const QString &imageUrl = {})
    {
        // The number in the name tells the dishes apart; price and weight are the same for all of
        // them.
        return {{"name", QStringLiteral("Блюдо %1").arg(n).toStdString()},
                {"imageUrl", imageUrl.toStdString()},
                {"price", "1250"},
                {"weight", "300"}};
    }
    // Both lists are replaced together, so a test passes an empty array for the one it does not
    // need.
    static void store(const Json &promotions, const Json &recommendations)
    {
        service<ServiceAppContext>().setContext(AppContext::fromJson(
            {{"orderOpened", true},
             {"order",
              {{"loyalty", {{"promotions", promotions}, {"recommendations", recommendations}}}}}}));
    }

    LoopbackHttpServer http;
};

} // namespace

TEST_F(PromoBarTest, PagesFollowTheContextAndTurnOnlyWhileShownWithMoreThanOnePage)
{
    Json dishes = Json::array();
    for (int i = 1; i <= 5; ++i)
        dishes.push_back(dish(i));
    store(Json::array({promotion("А", ""), promotion("Б", "")}), dishes);
    PromoBarController bar;
    // A page holds up to four dishes, so five dishes make two pages, and the two promotions make
    // it four.
    EXPECT_EQ(bar.count(), 4);
    EXPECT_EQ(bar.promotionCount(), 2);
    // Ten full rounds of four pages, 10 * 4 = 40: the bar starts on a first page that has rows
    // before it to go back to.
    EXPECT_EQ(bar.initialPage(), 40);
    // Endless rows: page r mod 4; the fifth dish alone, then the promotions.
    PromoPagesModel &pages = *bar.pages();
    // 5 mod 4 = 1 is the second dish page, and 42 mod 4 = 2 is the first promotion.
    EXPECT_EQ(pages.data(pages.index(5), PromoPagesModel::DishesRole).toList().size(), 1);
    EXPECT_EQ(pages.data(pages.index(42), PromoPagesModel::NameRole).toString(), "А");
    // Four pages are not enough to start the timer; the bar must be shown as well.
    EXPECT_FALSE(bar.autoScroll().isRunning());
    bar.setShown(true);
    EXPECT_TRUE(bar.autoScroll().isRunning());

    // One page: nothing to turn to, and the timer stops.
    store(Json::array({promotion("А", "")}), Json::array());
    EXPECT_EQ(bar.count(), 1);
    // A single page is not repeated endlessly: the model has exactly one row.
    EXPECT_EQ(pages.rowCount(), 1);
    EXPECT_FALSE(bar.autoScroll().isRunning());
    bar.setShown(false);
}

TEST_F(PromoBarTest, ChangedPagesOfTheSameNumberAreUpdatedInPlace)
{
    store(Json::array({promotion("А", ""), promotion("Б", "")}), Json::array());
    PromoBarController bar;
    // The spies come after the controller, so filling the model for the first time is not counted.
    QSignalSpy resets(bar.pages(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(bar.pages(), &QAbstractItemModel::dataChanged);
    store(Json::array({promotion("А", ""), promotion("В", "")}), Json::array());
    EXPECT_EQ(resets.size(), 0);
    // One signal is enough although the changed page is repeated over many rows.
    EXPECT_EQ(changes.size(), 1);
    // The same pages again change nothing.
    store(Json::array({promotion("А", ""), promotion("В", "")}), Json::array());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(bar.pages()->data(bar.pages()->index(1), PromoPagesModel::NameRole).toString(), "В");
}

TEST_F(PromoBarTest, PromotionWhosePictureFailsLeavesTheBarForGoodWithOneLogLine)
{
    const QString missing = http.url("/missing.png");
    store(Json::array({promotion("А", http.url("/promo1.png")), promotion("Б", missing)}),
          Json::array());
    PromoBarController bar;
    // Fetches the pictures ahead of the cards, so a page can be dropped with no card on screen.
    bar.preload();
    ASSERT_TRUE(waitFor([&] { return bar.count() == 1; }));
    EXPECT_TRUE(
        logged(QStringLiteral("[PromoBarController.onPreloadFailed] Failed show ") + missing));
    // The card failing as well does not log it again.
    bar.onImageFailed(missing, QStringLiteral("404"));
    EXPECT_FALSE(logged(QStringLiteral("errorWidget ") + missing));

    // A later context that sends it again does not bring it back.
    store(Json::array({promotion("Б", missing), promotion("В", http.url("/promo2.png"))}),
          Json::array());
    // The address that answered 404 is remembered, so just В is left of the two promotions sent.
    EXPECT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.pages()->data(bar.pages()->index(0), PromoPagesModel::NameRole).toString(), "В");
}

TEST_F(PromoBarTest, PromotionWhosePictureFailedForAWhileComesBackOnceItLoads)
{
    ManualClock &clock = ManualClock::install();
    // This has to come before store() and the bar: a context put into the earlier instance would
    // not reach a bar built on the new one.
    registry->unregister<ServiceAppContext>();
    registry->registerLazySingleton<ServiceAppContext>(
        [] { return makeServiceAppContext(std::chrono::milliseconds(5)); });
    // The handler shares ownership of the flag, because the server belongs to the fixture and
    // outlives the locals of this test.
    auto up = std::make_shared<bool>(false);
    http.server().route("/late.png", [up] {
        // A gateway timeout counts as a passing failure, unlike the 404 of the previous test, so
        // the promotion may return.
        return *up ? QHttpServerResponse("image/png", TestImages::png(QSize(60, 60), Qt::red))
                   : QHttpServerResponse(QHttpServerResponse::StatusCode::GatewayTimeout);
    });
    store(Json::array(
              {promotion("А", http.url("/promo1.png")), promotion("Б", http.url("/late.png"))}),
          Json::array());
    PromoBarController bar;
    bar.preload();
    ASSERT_TRUE(waitFor([&] { return bar.count() == 1; }));

    *up = true;
    clock.advance(std::chrono::minutes(1));
    ASSERT_TRUE(waitFor([&] { return bar.count() == 2; }));
    EXPECT_EQ(bar.promotionCount(), 2);
    // Б returns to its place after А instead of going to the front.
    EXPECT_EQ(bar.pages()->data(bar.pages()->index(1), PromoPagesModel::NameRole).toString(), "Б");
}

TEST_F(PromoBarTest, CardThatCannotShowItsPictureDropsItsPromotionAfterTheSignal)
{
    const QString page = http.url("/html.png");
    store(Json::array({promotion("А", ""), promotion("Б", page)}), Json::array());
    PromoBarController bar;
    // No preload here: the failure is reported as a card would report it.
    bar.onImageFailed(page, QStringLiteral("Не изображение"));
    // The page is still there when the call returns. Removing it at once would take the card away
    // while its own signal is being handled.
    EXPECT_EQ(bar.count(), 2);
    ASSERT_TRUE(waitFor([&] { return bar.count() == 1; }));
    EXPECT_TRUE(logged(QStringLiteral("[PromoBarController.onImageFailed] errorWidget ") + page));
}

TEST_F(PromoBarTest, DishCardTextsHoldTheirUnitsAndPricesTogether)
{
    const ToolsMapperDecimal &mapper = service<ToolsMapperDecimal>();
    struct Case
    {
        const char *weight;
        const char *weightType;
        const char *size;
    };
    // A zero weight gives no size text, a unit is tied to its number by a no-break space, and a
    // weight without a unit stands alone.
    for (const Case &c :
         {Case{"0", "", ""}, Case{"0.25", "кг", "0.25\u00A0кг"}, Case{"300", "", "300"}}) {
        const Recommendation recommendation =
            Recommendation::fromJson({{"name", "Сет 2 500 ₽"},
                                      {"price", "1250"},
                                      {"weight", c.weight},
                                      {"weightType", c.weightType}});
        const RecommendationCard card = RecommendationCard::from(recommendation, false, mapper);
        EXPECT_EQ(card.sizeText, QString::fromUtf8(c.size)) << c.weight;
        EXPECT_EQ(card.priceText, QStringLiteral("1 250"));
        // The currency text brings its own no-break space, so the sign cannot wrap away from the
        // price.
        EXPECT_EQ(card.currencyText, QStringLiteral("\u00A0₽"));
        // Spaces inside the amount become no-break ones, while the space after Сет stays an
        // ordinary place to wrap.
        EXPECT_EQ(card.name, QStringLiteral("Сет 2\u00A0500\u00A0₽"));
    }
    // The second argument asks for upper case; the cases above pass false and keep the letters as
    // sent.
    const RecommendationCard upper =
        RecommendationCard::from(Recommendation::fromJson({{"name", "Морс"}}), true, mapper);
    EXPECT_EQ(upper.name, QStringLiteral("МОРС"));
}

TEST_F(PromoBarTest, CardColourFollowsTheDishBackgroundMode)
{
    const QString url = http.url("/dish.png");
    struct Case
    {
        const char *mode;
        bool loads;
        std::optional<QColor> color;
    };
    // The corner modes need the photo, and a colour code is known at once. The last two cases end
    // without a colour, the default one even after its photo was loaded.
    for (const Case &c :
         {Case{"color_left", true, kLeft}, Case{"color_right", true, kRight},
          Case{"#123456", false, QColor(0x12, 0x34, 0x56)},
          Case{"not a colour", false, std::nullopt}, Case{"default", true, std::nullopt}}) {
        setBuildDesign(QByteArray(R"({"background_dish": ")") + c.mode + "\"}");
        // Every case uses the same address, so a photo kept from the case before would make the
        // colour known too early.
        service<ServiceDishImages>().clearCache();
        DishColor color;
        color.setUrl(url);
        if (c.loads) {
            // Unknown until the photo is served; then the card learns it by itself.
            EXPECT_FALSE(color.known()) << c.mode;
            bool done = false;
            // The lambda has parameters instead of captures because the closure dies at the end of
            // this statement, while the coroutine may still be suspended. Parameters are kept in
            // the coroutine's own frame, the address as a copy and the flag as a reference to the
            // local above.
            auto load = [](bool &done, QString url) -> QCoro::Task<> {
                co_await service<ServiceDishImages>().getImageFile(url);
                done = true;
            }(done, url);
            ASSERT_TRUE(waitFor([&] { return done; })) << c.mode;
        }
        EXPECT_EQ(color.known(), c.color.has_value()) << c.mode;
        if (c.color) {
            EXPECT_EQ(color.color().rgb(), c.color->rgb()) << c.mode;
        }
    }
}

TEST_F(PromoBarTest, NameMarkupIsPaintedAsTextWithHighlightsAndShrinksToFit)
{
    createView(R"(
import QtQuick
import GuestScreen

WidgetPromoName { width: 800; height: 300 }
)");
    auto *name = qobject_cast<PromoNameText *>(view.get());
    ASSERT_TRUE(name);
    // Read before a name is set, as the full size that the later checks compare with.
    const qreal full = name->font().pixelSize();
    name->setProperty("promotionName", QStringLiteral("Скидка @GENERAL@на пиццу@GENERAL@"));
    // The pair of tags encloses one stretch of text, so it makes one highlight.
    EXPECT_EQ(name->highlightCount(), 1);
    EXPECT_EQ(name->fittedSize(), full);

    // Tags the markup does not know are text; HTML is text as well.
    name->setProperty("promotionName",
                      QStringLiteral("<img src=\"http://x/y.png\"> @PINK@а@PINK@"));
    EXPECT_EQ(name->highlightCount(), 0);
    EXPECT_GE(name->lineCount(), 1);

    // A name far too long: drawn at half the size, cut to its lines.
    name->setProperty("promotionName", QString(10000, QLatin1Char('W')));
    // Ten thousand letters without a space cannot fit at any allowed size, so the text ends at the
    // lower limit, half the full size rounded down to whole pixels.
    EXPECT_EQ(name->fittedSize(), std::floor(full / 2));
    EXPECT_LE(name->lineCount(), 3);
}

TEST_F(PromoBarTest, PagesStandStillOnceMadeWhileTheContextKeepsChanging)
{
    // A bar whose square is not a whole number of pixels, as on most scaled screens, laid out
    // before the first promotions arrive.
    QQuickItem *root = showView(R"(
import QtQuick
import GuestScreen

WidgetPromoBar { width: 358.33333333333337; height: 700 }
)",
                                QSize(400, 720));
    ASSERT_TRUE(root);
    auto *pages = root->findChild<QQuickItem *>(QStringLiteral("promoPages"));
    ASSERT_TRUE(pages);
    // The pages are children of the view's content item and not of the view itself.
    QQuickItem *content = qvariant_cast<QQuickItem *>(pages->property("contentItem"));
    ASSERT_TRUE(content);
    // Lets the empty bar finish its layout, so that counting starts before the first page is made.
    QTest::qWait(50);

    // How often each page was made: a page that stands in the view or beside it is made once.
    QHash<int, int> made;
    QSet<QQuickItem *> present;
    // The connection ends with this object. It is declared after the hash and the set, so it is
    // destroyed before them and the lambda cannot touch them once they are gone.
    QObject counting;
    QObject::connect(content, &QQuickItem::childrenChanged, &counting, [&] {
        const QList<QQuickItem *> children = content->childItems();
        for (QQuickItem *page : children) {
            // The signal also comes when a page is removed, so just the items that were not there
            // last time are counted. A page destroyed and made again is a new item and raises its
            // count to 2.
            if (!present.contains(page))
                ++made[page->property("index").toInt()];
        }
        present = QSet<QQuickItem *>(children.begin(), children.end());
    });

    Json promotions = Json::array();
    for (int i = 1; i <= 10; ++i)
        promotions.push_back(promotion(QStringLiteral("Акция %1").arg(i), http.url("/promo1.png")));
    Json dishes = Json::array();
    for (int i = 1; i <= 6; ++i)
        dishes.push_back(dish(i, http.url("/dish.png")));
    store(promotions, dishes);
    ASSERT_TRUE(waitFor([&] { return content->childItems().size() >= 2; }));
    for (int i = 0; i < 10; ++i) {
        // A new price each time, 1000 to 1009, makes every store() a real change to a dish page
        // while the promotions stay equal.
        dishes[0]["price"] = std::to_string(1000 + i);
        store(promotions, dishes);
        QTest::qWait(30);
    }
    // Leaves time for pages that would be made late, after the last change.
    QTest::qWait(200);
    // The view stands at the first page of its eleventh round.
    EXPECT_TRUE(made.contains(120));
    for (auto page = made.cbegin(); page != made.cend(); ++page)
        EXPECT_EQ(page.value(), 1) << "page " << page.key() << " was made again and again";
}

// The guest reads the promotion in front of them while the cashier adds to the order: new
// lists and a new width keep the page the bar stood on.
TEST_F(PromoBarTest, NewListsAndANewWidthKeepThePageTheBarStoodOn)
{
    // A longer list begins with the same promotions as a shorter one, so growing it leaves the
    // page being read at the same place in the list.
    const auto promotions = [](int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(promotion(QStringLiteral("Акция %1").arg(i), ""));
        return list;
    };
    store(promotions(3), Json::array());
    QQuickItem *root = showView(R"(
import QtQuick
import GuestScreen

WidgetPromoBar { width: 400; height: 700 }
)",
                                QSize(400, 720));
    ASSERT_TRUE(root);
    auto *pages = root->findChild<QQuickItem *>(QStringLiteral("promoPages"));
    auto *bar = root->findChild<PromoBarController *>();
    ASSERT_TRUE(pages && bar);
    // A whole number when the view rests on a page and a fraction while it is moving, so waiting
    // for equality also waits for the turn to end.
    const auto page = [pages] { return pages->property("contentX").toReal() / pages->width(); };
    // Three promotions put the start at 10 * 3 = 30.
    ASSERT_TRUE(waitFor([&] { return page() == 30; }));

    // The first turn goes back to the first round, then on to the second promotion.
    bar->autoScroll().tick();
    ASSERT_TRUE(waitFor([&] { return page() == 1; })) << page();
    EXPECT_EQ(bar->currentIndex(), 1);

    store(promotions(4), Json::array());
    QTest::qWait(50);
    EXPECT_EQ(bar->currentIndex(), 1);
    // With four promotions the eleventh round starts at 40, so the second promotion is at 41. The
    // row changes, but the index within the round stays 1.
    EXPECT_EQ(page(), 41);

    // The offset has to follow the width: page 41 lies at 16400 for a width of 400 and at 12300
    // for 300. An offset left as it was would read as page 54.67.
    root->setWidth(300);
    ASSERT_EQ(pages->width(), 300);
    QTest::qWait(50);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(page(), 41);
}

namespace {

struct PhotoFitCase
{
    const char *shape;
    const char *path;
    // Expected painted size against the card width and the picture area height.
    bool asWideAsTheCard;
    bool asHighAsTheArea;
};

// Takes the parameter through the interface class because PromoBarTest is already a test fixture;
// the routes and services come from there.
class DishPhotoFitTest : public PromoBarTest, public ::testing::WithParamInterface<PhotoFitCase>
{};

// Returns the first image found, or null when there is none, so callers check the result. The
// class name is matched by its beginning because QML can add a suffix to it.
QQuickItem *imageIn(QObject *root)
{
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickImage"))
            return item;
    }
    return nullptr;
}

} // namespace

// A "rectangle" dish photo spans the card's width whatever its shape; a square one covers the
// whole picture area.
TEST_P(DishPhotoFitTest, PhotoFillsTheCardAsItsShapeAsks)
{
    const PhotoFitCase &c = GetParam();
    // The shape is set before the card is created, so the card is built with it.
    setBuildDesign(QByteArray(R"({"product_image_shape": ")") + c.shape + "\"}");
    QQuickItem *card = showView(R"(
import QtQuick
import GuestScreen

WidgetRecommendation { width: 176 }
)",
                                QSize(200, 260));
    ASSERT_TRUE(card);
    card->setProperty(
        "card",
        QVariant::fromValue(RecommendationCard::from(
            Recommendation::fromJson(
                {{"name", "Сет"}, {"price", "1250"}, {"imageUrl", http.url(c.path).toStdString()}}),
            false, service<ToolsMapperDecimal>())));
    QQuickItem *image = imageIn(card);
    ASSERT_TRUE(image);
    // Status 1 is Image.Ready; the painted size means nothing until the picture has loaded.
    ASSERT_TRUE(waitFor([&] { return image->property("status").toInt() == 1; })) << c.path;
    QTest::qWait(20);
    const qreal paintedWidth = image->property("paintedWidth").toReal();
    const qreal paintedHeight = image->property("paintedHeight").toReal();
    // The width must match the card to within a pixel, while the height may exceed the area, since
    // a tall photo is cropped.
    EXPECT_EQ(qAbs(paintedWidth - 176) < 1, c.asWideAsTheCard) << paintedWidth;
    EXPECT_EQ(paintedHeight >= 135 - 1, c.asHighAsTheArea) << paintedHeight;
}

// Scaled to the card's width of 176, the tall picture is about 587 high and the wide one about 26,
// which is less than the area. To cover a height of 135 the wide one grows to 900 across, so it no
// longer matches the card's width.
INSTANTIATE_TEST_SUITE_P(Shapes, DishPhotoFitTest,
                         ::testing::Values(PhotoFitCase{"rectangle", "/tall.png", true, true},
                                           PhotoFitCase{"rectangle", "/wide.png", true, false},
                                           PhotoFitCase{"square", "/tall.png", true, true},
                                           PhotoFitCase{"square", "/wide.png", false, true}));

// The dish name takes weight 600 and width 80 in every style, the price row in the basic one;
// the row's texts stand in lines 7/6 high like the name.
TEST_F(PromoBarTest, DishTextsTakeTheirFontAxesAndLineHeight)
{
    struct Case
    {
        const char *style;
        bool rowNarrowed;
    };
    for (const Case &c : {Case{"basic", true}, Case{"classic", false}, Case{"modern", false}}) {
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(c.style));
        // The old card goes before the new one is made, so the lookups by name below cannot find
        // an item of the previous style.
        view.reset();
        createView(R"(
import QtQuick
import GuestScreen

WidgetRecommendation { width: 176; height: 225 }
)");
        view->setProperty("card",
                          QVariant::fromValue(RecommendationCard::from(
                              Recommendation::fromJson({{"name", "Сет"}, {"price", "1250"}}), false,
                              service<ToolsMapperDecimal>())));
        auto *name = view->findChild<QQuickItem *>(QStringLiteral("dishName"));
        auto *price = view->findChild<QQuickItem *>(QStringLiteral("dishPrice"));
        ASSERT_TRUE(name && price) << c.style;
        const QFont nameFont = name->property("font").value<QFont>();
        EXPECT_EQ(nameFont.weight(), 600) << c.style;
        EXPECT_EQ(nameFont.stretch(), 80) << c.style;
        const QFont priceFont = price->property("font").value<QFont>();
        // Compares two truth values: the basic style must have a stretch of 80, and the other two
        // must have something else.
        EXPECT_EQ(priceFont.stretch() == 80, c.rowNarrowed) << c.style;
        EXPECT_EQ(priceFont.pixelSize(), 12) << c.style;
        EXPECT_DOUBLE_EQ(price->property("lineHeight").toReal(), 7.0 / 6) << c.style;
        EXPECT_DOUBLE_EQ(name->property("lineHeight").toReal(), 7.0 / 6) << c.style;
    }
}

namespace {

// The style pages of a promotion that exist under `root`, by their QML type name.
QStringList promotionPages(QObject *root)
{
    // A page that exists twice is listed twice, so comparing with a list of one name proves both
    // which page was built and that there is no second one.
    QStringList pages;
    for (QObject *child : root->findChildren<QObject *>()) {
        const QString type = QString::fromLatin1(child->metaObject()->className());
        for (const char *page : {"WidgetPromoBasic", "WidgetPromoClassic", "WidgetPromoModern"}) {
            if (type.startsWith(QLatin1String(page)))
                pages << QString::fromLatin1(page);
        }
    }
    return pages;
}

// The items named `name` in the item tree under `item` (repeated items are no QObject
// children of their view).
int itemsNamed(QQuickItem *item, const QString &name)
{
    // Counts the starting item too, then follows the visual tree, where repeated items do appear.
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += itemsNamed(child, name);
    return count;
}

} // namespace

// A promotion builds only the page of the active style, and builds it anew when the style
// changes; the page draws the promotion it was given.
TEST_F(PromoBarTest, PromotionBuildsOnlyTheActiveStylesPage)
{
    // Set before the view exists, so the first page is built for a known style.
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("basic"));
    createView(R"(
import QtQuick
import GuestScreen

WidgetPromo { width: 400; height: 400; name: "Скидка"; tags: ["Новинка", "Хит"] }
)");
    EXPECT_EQ(promotionPages(view.get()), QStringList{QStringLiteral("WidgetPromoBasic")});

    struct Case
    {
        const char *style;
        const char *page;
        bool labelsStacked;
    };
    // The round goes from basic to modern, to classic and back to basic, so each step is a real
    // change and the last one builds a page type that was already dropped once.
    for (const Case &c :
         {Case{"modern", "WidgetPromoModern", true}, Case{"classic", "WidgetPromoClassic", false},
          Case{"basic", "WidgetPromoBasic", false}}) {
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(c.style));
        // A page removed with deleteLater() stays in the tree until its event is handled. Handling
        // it here keeps the old page out of the list below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(promotionPages(view.get()), QStringList{QString::fromLatin1(c.page)}) << c.style;
        auto *name = view->findChild<PromoNameText *>();
        ASSERT_TRUE(name) << c.style;
        EXPECT_EQ(name->name(), QStringLiteral("Скидка")) << c.style;
        // The two tags appear as two separate label items in the modern style; the other pages
        // have no items of that name.
        EXPECT_EQ(itemsNamed(qobject_cast<QQuickItem *>(view.get()), QStringLiteral("labelText")),
                  c.labelsStacked ? 2 : 0)
            << c.style;
    }
}
