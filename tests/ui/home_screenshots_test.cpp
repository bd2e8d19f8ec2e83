/*
 * Builds order, loyalty and idle contexts as JSON, feeds them one by one to the home screen and
 * saves a picture of each result. The helpers at the top nest: products and modifiers go into
 * items, items and loyalty into an order context, and a context with a name becomes a shot. The
 * fixture replaces some registered services, serves the pictures from a loopback server and waits
 * until translations, build configuration and assets are loaded, because the screen is created
 * only after that. The parameterised test then sets scale, style, theme and context, shows a new
 * window for each shot, waits for it to come to rest and checks the image and the QML warnings. A
 * separate test follows the connect dialog request of an unpaired screen.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "app/app_assets.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "support/design_test.h"
#include "support/fixtures.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/link_services.h"
#include "support/loopback_http_server.h"
#include "support/screen_review.h"
#include "support/test_images.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_storage.h"
#include "views/widgets/cached_image_provider.h"
#include "views/widgets/view_alert_presenter.h"

namespace {

using Json = nlohmann::ordered_json;

// The one `cost` string fills both "price" and "cost", so the quantity is not multiplied in: the
// second dish of `dishes` has quantity "2" and still carries 620.5 in both fields.
Json product(const QString &name, const char *quantity, const char *cost,
             Json modifiers = Json::array())
{
    // nlohmann reads a braced list as an object when each element is a pair that starts with a
    // string. An element that breaks this pattern would turn the whole value into an array.
    return {{"name", name.toStdString()},
            {"quantity", quantity},
            {"price", cost},
            {"cost", cost},
            {"modifiers", modifiers}};
}

Json modifier(const char *name, const char *quantity, const char *cost)
{
    return {{"name", name}, {"quantity", quantity}, {"price", cost}, {"cost", cost}};
}

// Cycles through six names and costs, so any count works: `dishes(30)` is five rounds of the same
// menu. Quantity "2" falls on indexes 1, 5, 9 and so on, and modifiers on 2, 5, 8 and so on. With
// `dishes(3)` the second dish is doubled and the third has modifiers, while index 5 is the first
// to have both.
Json dishes(int count)
{
    static const char *names[] = {"Борщ с пампушками [300 г]", "Цезарь с курицей",
                                  "Морс клюквенный",           "Паста карбонара",
                                  "Чизкейк Нью-Йорк",          "Американо"};
    static const char *costs[] = {"450", "620.5", "180", "1250", "390", "210"};
    // Starting from an explicit array makes a count of 0 yield an empty list; a default `Json`
    // would be null.
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        Json item = {{"itemType", 0},
                     {"primary", product(QString::fromUtf8(names[i % 6]), i % 4 == 1 ? "2" : "1",
                                         costs[i % 6])}};
        // These modifiers belong to the item, next to "primary". The product's own "modifiers"
        // list stays empty here; the compound order in `shots` is the one that fills both places.
        // One of the two costs "0", the other "30".
        if (i % 3 == 2)
            item["modifiers"] =
                Json::array({modifier("Без льда", "1", "0"), modifier("Сироп ваниль", "1", "30")});
        items.push_back(item);
    }
    return items;
}

// `enabled` switches the spent points, the promotion count and both flags together, but `earned`
// is passed through as it is. A caller that wants loyalty fully off must also pass 0, as the
// "loyalty_off" shot does.
Json loyalty(bool enabled, qint64 earned)
{
    return {{"orderPointsSpent", enabled ? 120.5 : 0.0},
            {"orderPointsEarned", earned},
            {"promotionsApplied", enabled ? 2 : 0},
            {"bonusEarnEnabled", enabled},
            {"loyaltyEnabled", enabled}};
}

Json orderContext(Json items, Json loyaltyJson, const char *screen = "OrderScreen",
                  const char *status = "New", Json client = Json())
{
    Json order = {{"orderItems", items},       {"id", "o-1"},
                  {"number", "125"},           {"loyalty", loyaltyJson},
                  {"discountAmount", "150.5"}, {"status", status}};
    // A null client leaves the key out altogether instead of writing `"client": null`. That
    // absence is how the shots describe an anonymous guest.
    if (!client.is_null())
        order["client"] = client;
    return {{"roundingRule", "Down"},
            {"currentIikoScreen", screen},
            {"orderOpened", true},
            {"order", order}};
}

// One state to render. The name ends up in the picture's file name and in the review, so it must
// be unique within the list. A null context stands for no context at all and makes the test clear
// the service.
struct Shot
{
    const char *name;
    Json context;
};

// An idle context has no "order" key, only the closed flag and the picture addresses, which keep
// the order of `urls`.
Json idleContext(const QStringList &urls)
{
    Json images = Json::array();
    for (const QString &url : urls)
        images.push_back(url.toStdString());
    return {{"orderOpened", false}, {"greetingPromoImages", images}};
}

// Promotion and dish pictures for the left column's carousel, served by `pictures`:
// "/promo<n>.png" and "/dish<n>.png".
void servePromoPictures(LoopbackHttpServer &pictures)
{
    // One upright and one wide picture, so that the promotion area is drawn with both proportions.
    const QByteArray tall = TestImages::greeting(QSize(600, 800), QColor(0x8e, 0x3b, 0x46));
    const QByteArray wide = TestImages::greeting(QSize(800, 400), QColor(0x2f, 0x6f, 0x8f));
    // The handler captures the bytes by value, because it answers requests long after this
    // function has returned.
    pictures.server().route("/promo1.png",
                            [tall] { return QHttpServerResponse("image/png", tall); });
    pictures.server().route("/promo2.png",
                            [wide] { return QHttpServerResponse("image/png", wide); });
    const QColor dishTones[] = {QColor(0xf2, 0xc1, 0x4e), QColor(0x7a, 0xb8, 0x6a),
                                QColor(0xe0, 0x7a, 0x5f), QColor(0x81, 0x6c, 0xb2)};
    // Addresses count from 1 and the tones from 0, hence `n - 1`: "/dish1.png" gets the first tone
    // and "/dish4.png" the last. The upper bound must stay equal to the number of tones.
    for (int n = 1; n <= 4; ++n) {
        const QByteArray photo = TestImages::greeting(QSize(400, 300), dishTones[n - 1]);
        pictures.server().route(QStringLiteral("/dish%1.png").arg(n),
                                [photo] { return QHttpServerResponse("image/png", photo); });
    }
}

// The left column with promotions, recommendations or both, for a client and an anonymous
// guest, including outside input that must not break it.
std::vector<Shot> promoShots(const LoopbackHttpServer &pictures)
{
    const auto url = [&](const char *path) {
        return pictures.url(QString::fromLatin1(path)).toStdString();
    };
    const auto promotion = [](const char *name, Json tags, std::string imageUrl) {
        return Json{{"name", name}, {"tags", tags}, {"imageUrl", imageUrl}};
    };
    const auto dish = [](const char *name, std::string imageUrl, const char *price,
                         const char *weight, const char *weightType) {
        return Json{{"name", name},   {"tags", Json::array()}, {"imageUrl", imageUrl},
                    {"price", price}, {"weight", weight},      {"weightType", weightType}};
    };
    // Five dishes that vary what the layout has to cope with: a long name, a four-digit price, a
    // fractional weight, a weight of "0" without a unit, digits and a currency sign in the name,
    // and a last dish with no picture.
    const Json menu = Json::array(
        {dish("Пирожок с капустой", url("/dish1.png"), "120", "90", "г"),
         dish("Медовик классический с грецким орехом", url("/dish2.png"), "340", "150", "г"),
         dish("Иван-чай с чабрецом", url("/dish3.png"), "1250", "0.4", "л"),
         dish("Сет «Ужин» 2 500 ₽", url("/dish4.png"), "2500", "0", ""),
         dish("Морс", "", "180", "300", "мл")});
    // The two names carry different line break marks. The first holds a backslash followed by the
    // letter n, since the backslash is escaped in the source, and the second holds "/n". Neither
    // contains a real newline character.
    const Json promotions = Json::array(
        {promotion("!code!ОБЕД10!code! Скидка 10% на @GENERAL@борщ@GENERAL@\\nпо промокоду",
                   Json::array({"Промокод", "Обед"}), url("/promo1.png")),
         promotion("Второй капучино в подарок/nпо будням до 12:00", Json::array({"Завтраки"}),
                   url("/promo2.png"))});
    // Ten promotions in which the odd ones have a picture and the even ones an empty address, so
    // both kinds alternate: 1 has a picture, 2 has none.
    Json many = Json::array();
    for (int i = 1; i <= 10; ++i) {
        const std::string name =
            "Акция " + std::to_string(i) + ": @SECONDARY@комбо@SECONDARY@ и десерт в подарок";
        many.push_back(
            promotion(name.c_str(), Json::array({"Хит"}), i % 2 ? url("/promo1.png") : ""));
    }
    // The name opens "@ERROR@" and "!code!" without closing them and contains HTML-like tags, so
    // it tries the markup handling as well as the length.
    std::string longName = "@ERROR@Незакрытая !code!метка <b>и</b> <img src=x> ";
    // The limit is in bytes, not letters. Cyrillic letters take two bytes each in UTF-8, so the
    // text ends up with clearly fewer than 10000 characters. Whole phrases are appended, so the
    // final size may pass the limit by part of a phrase.
    while (longName.size() < 10000)
        longName += "очень длинное описание акции ";
    // Pictures that fail are the promotion bar test's: Qt Quick warns of each one.
    const Json badPromotions = Json::array(
        {promotion(longName.c_str(), Json::array({"Очень длинная метка акции без конца"}), "")});
    const Json badDishes = Json::array({dish("Без картинки", "", "100", "1", "шт"),
                                        dish("Блюдо", url("/dish1.png"), "300", "0", "")});

    const Json anna = {{"name", "Анна"}, {"surname", "Петрова"}};
    // `loyaltyJson` is taken by value, so the shared client and anonymous bases stay unchanged
    // from shot to shot. Both keys are always written; an empty array, not a missing key, stands
    // for "none".
    const auto withCarousel = [](Json loyaltyJson, Json promos, Json recs) {
        loyaltyJson["promotions"] = promos;
        loyaltyJson["recommendations"] = recs;
        return loyaltyJson;
    };
    Json clientLoyalty = loyalty(true, 45);
    clientLoyalty["clientPointsTotal"] = 12500;
    clientLoyalty["clientGreetingMessage"] = "С возвращением!";
    Json anonymousLoyalty = loyalty(true, 45);
    anonymousLoyalty["anonymousGreetingText"] = "Добрый день!";
    anonymousLoyalty["anonymousLoyaltyText"] = "Дарим 500 баллов за регистрацию";
    anonymousLoyalty["anonymousQrData"] = "https://join.example.test/loyalty?r=125";
    // For an anonymous guest the null `Json` makes `orderContext` leave out the client, while the
    // dishes, screen and status stay the same. The shots therefore differ only in the loyalty part
    // and the client.
    const auto order = [&](Json loyaltyJson, bool client) {
        return orderContext(dishes(3), loyaltyJson, "OrderScreen", "New", client ? anna : Json());
    };
    // The last two shots share the same long promotion. Only "promo_anonymous_bad_input" adds the
    // odd dishes, so comparing the two shows what the recommendations change.
    return {
        {"promo_client_both", order(withCarousel(clientLoyalty, promotions, menu), true)},
        {"promo_client_recommendations",
         order(withCarousel(clientLoyalty, Json::array(), menu), true)},
        {"promo_client_one_dish",
         order(withCarousel(loyalty(true, 45), Json::array(), Json::array({menu[1]})), true)},
        {"promo_client_ten_promotions",
         order(withCarousel(loyalty(true, 45), many, Json::array()), true)},
        {"promo_anonymous_promotions",
         order(withCarousel(anonymousLoyalty, promotions, Json::array()), false)},
        {"promo_anonymous_one_promotion",
         order(withCarousel(anonymousLoyalty, Json::array({promotions[0]}), Json::array()), false)},
        {"promo_anonymous_bad_input",
         order(withCarousel(anonymousLoyalty, badPromotions, badDishes), false)},
        {"promo_anonymous_long_name",
         order(withCarousel(anonymousLoyalty, Json::array({badPromotions[0]}), Json::array()),
               false)},
    };
}

// The greeting pictures are served by `greetings` at "/greeting<n>.png".
std::vector<Shot> shots(const LoopbackHttpServer &greetings)
{
    const auto greeting = [&](int n) {
        return greetings.url(QStringLiteral("/greeting%1.png").arg(n));
    };
    // A compound item has a "primary" and a "secondary" product. Its modifiers sit on two levels:
    // one inside the first product and one on the item as a whole. The plain item after it has the
    // fractional quantity "1.5" and no item modifiers.
    const Json compound = Json::array(
        {{{"itemType", 1},
          {"primary", product(QStringLiteral("Пицца Маргарита [большая]"), "1", "690",
                              Json::array({modifier("Двойной сыр", "1", "90")}))},
          {"secondary", product(QStringLiteral("Пицца Пепперони"), "1", "720")},
          {"modifiers", Json::array({modifier("Упаковка", "1", "0")})}},
         {{"itemType", 0}, {"primary", product(QStringLiteral("Лимонад"), "1.5", "240")}}});
    const Json anna = {{"name", "Анна"}, {"surname", "Петрова"}};
    Json clientLoyalty = loyalty(true, 45);
    clientLoyalty["clientPointsTotal"] = 12500;
    clientLoyalty["clientGreetingMessage"] = "С возвращением! Сегодня десерт в подарок";
    Json anonymousLoyalty = loyalty(true, 45);
    anonymousLoyalty["anonymousGreetingText"] = "Добрый день!";
    anonymousLoyalty["anonymousLoyaltyText"] = "Дарим 500 баллов за регистрацию";
    anonymousLoyalty["anonymousQrData"] = "https://join.example.test/loyalty?r=125";
    // Payment is expressed in two ways: "payment_waiting" changes the screen and keeps the status
    // "New", while "paid_client" keeps the order screen and sets the status to "Closed".
    // "client_no_message" gives a long first name without a surname or a greeting.
    std::vector<Shot> all{
        {"no_context", Json()},
        {"order_3", orderContext(dishes(3), loyalty(true, 45))},
        {"order_30", orderContext(dishes(30), loyalty(true, 1250))},
        {"compound", orderContext(compound, loyalty(true, 0))},
        {"loyalty_off", orderContext(dishes(3), loyalty(false, 0))},
        {"payment_waiting", orderContext(dishes(3), loyalty(true, 45), "OrderPayScreen")},
        {"paid_client", orderContext(dishes(3), loyalty(true, 150), "OrderScreen", "Closed", anna)},
        {"client_message", orderContext(dishes(3), clientLoyalty, "OrderScreen", "New", anna)},
        {"client_no_message", orderContext(dishes(3), loyalty(true, 45), "OrderScreen", "New",
                                           {{"name", "Константин-Александр"}})},
        {"anonymous_qr", orderContext(dishes(3), anonymousLoyalty)},
        {"idle_1", idleContext({greeting(1)})},
        {"idle_3", idleContext({greeting(2), greeting(3), greeting(1)})},
    };
    // The temporary vector lives until the loop ends, so its shots can be moved out rather than
    // copied. The 12 states above and these 8 make 20.
    for (Shot &shot : promoShots(greetings))
        all.push_back(std::move(shot));
    return all;
}

// Renders the home screen offscreen in every state, style, colour theme and screen size, and
// writes the pictures for a person to look at.
class HomeScreenshotsTest : public DesignTest
{
protected:
    // The base set-up runs first because the steps below replace registrations and use its
    // temporary directory. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->unregister<AppAssets>();
        registry->registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
        registry->unregister<ServiceAssets>();
        registry->registerLazySingleton<ServiceAssets>([] { return makeServiceAssets(); });
        registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
        // Unpaired: the screen asks for the connect dialog, which this window does not host.
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
        // No log store is named: shipping is off.
        registry->registerLazySingleton<ServiceLogSender>(
            [] { return makeServiceLogSender(ServiceLogSender::Settings{}); });
        // The member keeps hold of the presenter so that a test can spy on it. The same object is
        // registered under both types, so code asking for either one reaches the presenter being
        // watched.
        presenter = std::make_shared<ViewAlertPresenter>(
            service<NavigatorKey>(), service<Translate>(), service<ToolsEventBus>());
        registry->registerSingleton<ViewAlertPresenter>(presenter);
        registry->registerSingleton<AlertPresenter>(presenter);
        // What the home screen's start-up is made with.
        registerTerminalStore(*registry);
        registry->registerLazySingleton<ToolsMapperDecimal>(
            [] { return std::make_shared<ToolsMapperDecimal>(); });
        registry->registerLazySingleton<ToolsMapper>(
            [] { return std::make_shared<ToolsMapper>(); });
        registry->unregister<ImageCacheManager>();
        // The directory is captured by value, so the factory does not depend on when it is called.
        // Cached pictures go to the test's own temporary directory.
        registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images")] {
            return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir);
        });
        const QColor tones[] = {QColor(0xd9, 0x6c, 0x2c), QColor(0x2c, 0x7f, 0xd9),
                                QColor(0x3a, 0xa8, 0x5c)};
        for (int n = 1; n <= 3; ++n) {
            const QByteArray picture = TestImages::greeting(QSize(1920, 1080), tones[n - 1]);
            greetings.server().route(QStringLiteral("/greeting%1.png").arg(n), [picture] {
                return QHttpServerResponse("image/png", picture);
            });
        }
        servePromoPictures(greetings);
        registry->registerLazySingleton<ServiceDishImages>([] { return makeServiceDishImages(); });
        // `startUp` writes to `done` through a reference, so the flag is declared before the task
        // and both stay in scope throughout the wait.
        bool done = false;
        auto task = startUp(done);
        ASSERT_TRUE(waitFor([&] { return done; }));
    }

    // Runs the three initialisations strictly one after another. `done` is set only after the last
    // one, so an exception in any of them leaves it false and the wait in `SetUp` fails.
    static QCoro::Task<> startUp(bool &done)
    {
        co_await service<Translate>().init();
        co_await service<ServiceOrvelBuildConfig>().init();
        co_await service<ServiceAssets>().init();
        done = true;
    }

    // The home screen filling a shown window of `size`.
    static std::unique_ptr<QObject> showHome(QQmlEngine &engine, QQuickWindow &window, QSize size)
    {
        QQmlComponent component(&engine);
        component.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/home/ScreenHome.qml")));
        std::unique_ptr<QObject> created(component.create());
        EXPECT_TRUE(created) << component.errorString().toStdString();
        // The failure has been recorded above together with the component's error text. The null
        // result tells the caller to stop.
        if (!created)
            return created;
        auto *root = qobject_cast<QQuickItem *>(created.get());
        window.resize(size);
        // This sets only the visual parent. Ownership stays with the returned pointer, so the
        // caller must keep it for as long as the screen is to be shown.
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
        // An `ASSERT` macro cannot be used in a function that returns a value, so this failure
        // does not stop the test. That is why callers check `isExposed()` again.
        EXPECT_TRUE(waitFor([&] { return window.isExposed(); }));
        return created;
    }

    std::shared_ptr<ViewAlertPresenter> presenter;
    // Serves the promotion and dish pictures as well as the greetings. As a fixture member it
    // outlives the test body, so requests can be answered for as long as a screen is shown.
    LoopbackHttpServer greetings;

    // The order list, where shown, has come to rest at its end.
    static bool listSettled(QQuickItem *root)
    {
        // Contexts without a visible order list, such as the idle ones, have nothing to wait for
        // and count as settled.
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("orderList"));
        if (!list || !list->isVisible())
            return true;
        QVariant end;
        // A function declared in QML without types returns a `QVariant`, so the result is received
        // as one and converted afterwards. The half pixel of tolerance allows for fractional
        // positions at the end of a scroll.
        QMetaObject::invokeMethod(list, "endY", Q_RETURN_ARG(QVariant, end));
        return qAbs(end.toReal() - list->property("contentY").toReal()) < 0.5;
    }

    // Every network picture in the tree has loaded or failed.
    static bool picturesSettled(QQuickItem *item)
    {
        // Items are recognised by their properties, not by type: without a "ready" property the
        // variant is invalid and the item is passed over. An empty "url" never loads, so it is not
        // waited for, and a failed picture counts as settled. Only an address that is neither
        // ready nor failed holds up the shot.
        const QVariant ready = item->property("ready");
        if (ready.isValid() && !item->property("url").toString().isEmpty() && !ready.toBool() &&
            !item->property("failed").toBool())
            return false;
        for (QQuickItem *child : item->childItems()) {
            if (!picturesSettled(child))
                return false;
        }
        return true;
    }
};

// One style at one screen size per test, so that CTest spreads the matrix over the cores.
class HomeScreenshotsMatrixTest
    : public HomeScreenshotsTest,
      public ::testing::WithParamInterface<std::tuple<const char *, QSize>>
{};

// GoogleTest accepts only ASCII letters, digits and underscores in these names, and each must be
// unique. The first combination becomes "basic_1920x1080".
std::string matrixName(const ::testing::TestParamInfo<HomeScreenshotsMatrixTest::ParamType> &info)
{
    const char *style = std::get<0>(info.param);
    const QSize size = std::get<1>(info.param);
    return std::string(style) + "_" + std::to_string(size.width()) + "x" +
           std::to_string(size.height());
}

} // namespace

// Each run covers one style and size in two themes with 20 shots each, which makes 40 pictures.
// Failed expectations let the loop go on to the next shot, while a failed assertion ends the run
// before the contact sheets are written.
TEST_P(HomeScreenshotsMatrixTest, EveryStateRendersCleanlyInBothThemes)
{
    const auto [style, size] = GetParam();
    const QDir out(screenshotsDir());
    QDir().mkpath(out.path());
    // Declared before the engine because the handler below holds a reference to it: the engine is
    // destroyed first and cannot report into a list that is gone.
    QStringList warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    CachedImageProvider::install(engine);
    // The warnings are collected and checked for each shot instead of being printed.
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings.append(error.toString());
    });

    // Every shot is looked at and joins the contact sheet of its style and size.
    ScreenReview review(out.path());
    service<ServiceDisplayScale>().init(DisplayMetrics{size, 1});
    service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style));
    for (const char *theme : {"light", "dark"}) {
        service<ServiceOrvelDesign>().setDesignConfigColor(QString::fromLatin1(theme));
        for (const Shot &shot : shots(greetings)) {
            // Clearing matters even for the first shot of a theme: the service still holds the
            // last context of the theme before it.
            if (shot.context.is_null())
                service<ServiceAppContext>().clear();
            else
                service<ServiceAppContext>().setContext(AppContext::fromJson(shot.context));
            // The two-string `arg` fills both places in one step. A finished name looks like
            // "basic_light_1920x1080_order_3".
            const QString name = QStringLiteral("%1_%2_%3x%4_%5")
                                     .arg(QString::fromLatin1(style), QString::fromLatin1(theme))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(QString::fromLatin1(shot.name));
            // Each shot gets a new window and screen, so no scroll position or animation carries
            // over. The window is declared before the screen and therefore outlives it.
            QQuickWindow window;
            std::unique_ptr<QObject> created = showHome(engine, window, size);
            ASSERT_TRUE(created && window.isExposed()) << name.toStdString();
            auto *root = qobject_cast<QQuickItem *>(created.get());
            // A few frames let the price column take its common width.
            int frames = 0;
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
            window.update();
            // An unchanged window may present no more frames, so every poll asks for another.
            // Three frames alone are not enough, as pictures may still be loading and the list
            // still scrolling.
            ASSERT_TRUE(waitFor([&] {
                window.update();
                return frames >= 3 && picturesSettled(root) && listSettled(root);
            })) << name.toStdString();
            const QImage image = window.grabWindow();
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            EXPECT_TRUE(image.save(out.filePath(name + QStringLiteral(".png"))));
            const QStringList faults =
                review.look(root, image, QString::fromLatin1(style), QString::fromLatin1(theme),
                            size, QString::fromLatin1(shot.name));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            EXPECT_TRUE(warnings.isEmpty())
                << name.toStdString() << ": " << warnings.join(u'\n').toStdString();
            // Emptied after the check so that one shot's warnings are not reported again under the
            // name of the next.
            warnings.clear();
            created.reset();
        }
    }
    // Runs once after both themes, when `review` has looked at all the shots.
    EXPECT_TRUE(review.writeSheets());
}

// Three styles times two sizes give six tests. Both sizes have the same height, so one is a wide
// screen and the other a square one.
INSTANTIATE_TEST_SUITE_P(StylesAndSizes, HomeScreenshotsMatrixTest,
                         ::testing::Combine(::testing::Values("basic", "classic", "modern"),
                                            ::testing::Values(QSize(1920, 1080),
                                                              QSize(1080, 1080))),
                         matrixName);

// Unlike the matrix test, this one attaches the navigator root and marks the dialog host ready,
// and it does so before the screen exists.
TEST_F(HomeScreenshotsTest, UnpairedScreenAsksForTheConnectDialogOnceItHasShown)
{
    service<NavigatorKey>().attachRoot();
    presenter->setHostReady(true);
    // The spy must exist before the screen is shown, because it records only signals emitted after
    // its creation.
    QSignalSpy dialogs(presenter.get(), &ViewAlertPresenter::dialogRequested);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    const std::unique_ptr<QObject> home = showHome(engine, window, QSize(1920, 1080));
    ASSERT_TRUE(home && window.isExposed());
    ASSERT_TRUE(waitFor([&] { return dialogs.size() == 1; }));
    EXPECT_EQ(dialogs.first().at(0).toString(), QStringLiteral("DialogConnect"));
    EXPECT_FALSE(dialogs.first().at(1).toBool());
    // Later frames do not ask again.
    int frames = 0;
    // Counting starts once the first request has arrived, so the three frames are all later ones.
    // The updates are asked for explicitly, since a still screen might otherwise present none.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    ASSERT_TRUE(waitFor([&] {
        window.update();
        return frames >= 3;
    }));
    // Checked only after the extra frames: the earlier wait ends as soon as the first request
    // arrives and could not notice a second.
    EXPECT_EQ(dialogs.size(), 1);
}
