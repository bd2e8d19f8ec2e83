/*
 * Checks the guest's client and anonymous panels and the profile picture, with the order data as
 * the one input. A test stores an order in the app context, then reads a controller directly or
 * shows the matching QML view in a real window and reads its items and pixels. The controllers and
 * views are not told of a change: a second `store` or a new design must reach the ones already
 * alive. QML warnings are collected from `show` on and judged in `TearDown`, so a test that
 * provokes some has to account for them and clear them itself.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "qml_view_test.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/loopback_http_server.h"
#include "support/test_images.h"
#include "views/home/anonym_panel_controller.h"
#include "views/home/client_panel_controller.h"
#include "views/home/profile_image_controller.h"

namespace {

using Json = nlohmann::ordered_json;

// The client and anonymous panels over the stored context, as controllers and as views in a
// shown window.
class ClientPanelTest : public QmlViewTest
{
protected:
    // The base class goes first, as the order services are added to what it has set up.
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registerOrderServices();
    }
    void TearDown() override
    {
        // Checked while the view still stands, so what is judged is the warnings of the test
        // itself and not those of taking the view apart.
        EXPECT_EQ(warnings, QStringList());
        // The view's root item is drawn inside the window's content item, so it goes before the
        // window, and both go before the base class takes down the rest.
        view.reset();
        window.reset();
        QmlViewTest::TearDown();
    }

    // Replaces the whole context, not a part of it: a key left out of `order` is gone after the
    // call. The order is marked as opened each time.
    static void store(const Json &order)
    {
        service<ServiceAppContext>().setContext(
            AppContext::fromJson({{"orderOpened", true}, {"order", order}}));
    }

    // `type` ("WidgetClient"...) 400 wide in a shown window.
    void show(const QString &type)
    {
        const QByteArray source =
            "import QtQuick\nimport GuestScreen\n" + type.toUtf8() + " { width: 400 }\n";
        createView(source.constData());
        engine->setOutputWarningsToStandardError(false);
        // Connected after `createView`, as that call provides the engine; what the engine reports
        // later, such as a failing binding after a new `store`, ends up in `warnings`.
        QObject::connect(engine.get(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError> &errors) {
                             for (const QQmlError &error : errors)
                                 warnings.append(error.toString());
                         });
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 300);
        // The visual parent is what makes the item draw in this window; ownership stays with
        // `view`.
        root()->setParentItem(window->contentItem());
        window->show();
        // A failed assertion here leaves `show` but not the test that called it.
        ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    }
    QQuickItem *root() const { return qobject_cast<QQuickItem *>(view.get()); }
    // Null when no item has the name. The search follows QObject children, so it needs a view that
    // has been created by `show`.
    QQuickItem *child(const char *name) const
    {
        return view->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // The window's picture once it has shown its current state.
    QImage grab()
    {
        int frames = 0;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
        EXPECT_TRUE(waitFor([&] {
            // A window with nothing to redraw swaps no frames, so each round of the wait asks for
            // one. Two are awaited because the first may have been begun before the latest change.
            window->update();
            return frames >= 2;
        }));
        return window->grabWindow();
    }
    // Pixels of `item`'s area close to `colour`.
    static int pixelsNear(const QImage &image, const QQuickItem *item, QColor colour)
    {
        // Rounded outwards, so pixels the item covers in part are looked at too. Scene coordinates
        // are used as picture pixels directly, which holds at a device pixel ratio of 1.
        const QRect area = item->mapRectToScene(item->boundingRect()).toAlignedRect();
        int count = 0;
        // `bottom()` and `right()` of a QRect are the last row and column inside it, hence `<=`.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The three channel differences are added up: a pixel off by 10, 10 and 9 gives 29
                // and counts, one off by 10 in each gives 30 and does not. This takes in slightly
                // blended glyph pixels but not the faint edges.
                if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                        qAbs(pixel.blue() - colour.blue()) <
                    30)
                    ++count;
            }
        }
        return count;
    }

    std::unique_ptr<QQuickWindow> window;
    QStringList warnings;
};

TEST_F(ClientPanelTest, BalanceIsGroupedAndTextsTakeCapitalsWhenTheDesignAsks)
{
    store({{"client", {{"name", "Анна"}}},
           {"loyalty",
            {{"clientPointsTotal", 12500},
             {"clientGreetingMessage", "С возвращением!"},
             {"bonusEarnEnabled", true}}}});
    ClientPanelController client;
    EXPECT_EQ(client.balanceText(), QStringLiteral("12 500"));
    EXPECT_EQ(client.name(), QStringLiteral("АННА"));
    EXPECT_EQ(client.message(), QStringLiteral("С ВОЗВРАЩЕНИЕМ!"));

    // The same controller is asked again: turning capitals off must change what it returns without
    // it being made anew.
    setBuildDesign(R"({"caps": false})");
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("basic"));
    EXPECT_EQ(client.name(), QStringLiteral("Анна"));
    EXPECT_EQ(client.message(), QStringLiteral("С возвращением!"));

    // Recommendations without promotions put the title in place of the greeting.
    store({{"client", {{"name", "Анна"}}},
           {"loyalty",
            {{"recommendations", Json::array({{{"name", "Морс"}}})},
             {"clientGreetingMessage", "С возвращением!"}}}});
    // The order still carries a greeting, so the next check shows that the title wins over it
    // rather than filling a gap.
    EXPECT_TRUE(client.recommendationsMode());
    EXPECT_EQ(client.message(),
              service<Translate>().texts().text(QStringLiteral("recommendationsTitle")));
    EXPECT_EQ(client.cardHeight(), 208);
}

TEST_F(ClientPanelTest, AnonymousTextsTakeCapitalsAndTheQrDataIsAnnouncedOnlyWhenItChanges)
{
    // Kept as one value so that the second `store` can repeat it exactly.
    const Json loyalty = {{"anonymousGreetingText", "Добрый день!"},
                          {"anonymousLoyaltyText", "Дарим 500 баллов"},
                          {"anonymousQrData", "https://join.example.test/a"}};
    store({{"loyalty", loyalty}});
    AnonymPanelController anonym;
    EXPECT_TRUE(anonym.shown());
    EXPECT_EQ(anonym.greeting(), QStringLiteral("ДОБРЫЙ ДЕНЬ!"));
    EXPECT_EQ(anonym.loyaltyText(), QStringLiteral("ДАРИМ 500 БАЛЛОВ"));

    // Created after the first order is in place, so it counts later changes alone.
    QSignalSpy qrChanges(&anonym, &AnonymPanelController::qrDataChanged);
    // The order differs by its number while the QR data is the same; a signal here would mean the
    // controller announces each new context.
    store({{"loyalty", loyalty}, {"number", "2"}});
    EXPECT_EQ(qrChanges.size(), 0);
    Json other = loyalty;
    other["anonymousQrData"] = "https://join.example.test/b";
    store({{"loyalty", other}});
    EXPECT_EQ(qrChanges.size(), 1);
    EXPECT_EQ(anonym.qrData(), QStringLiteral("https://join.example.test/b"));
}

TEST_F(ClientPanelTest, PlaceholderComesFromTheConfigurationBackendOnlyInDevelopmentMode)
{
    // With no placeholder in the design, the packaged silhouette is used and takes a tint.
    ProfileImageController profile;
    EXPECT_TRUE(profile.placeholderTinted());
    EXPECT_TRUE(
        profile.placeholderUrl().endsWith(QStringLiteral("assets/images/profile_male.svg")));

    setBuildDesign(R"({"avatar_placeholder_neutral": "media/avatars/neutral.SVG"})");
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("basic"));
    EXPECT_FALSE(profile.placeholderTinted());
    // Of the configured path the file name is kept, letter case included:
    // `media/avatars/neutral.SVG` becomes `assets/images/neutral.SVG`. A picture from the design
    // is not tinted.
    EXPECT_TRUE(profile.placeholderUrl().endsWith(QStringLiteral("assets/images/neutral.SVG")));

    service<ServiceOrvelBuildConfig>().setUseBackEndConfig(true);
    // With the backend configuration on, the whole path is kept and put behind the backend's
    // address.
    EXPECT_EQ(profile.placeholderUrl(),
              QStringLiteral("https://config.example.test/media/avatars/neutral.SVG"));

    // Only a female or male placeholder: the packaged silhouette, also in development mode.
    setBuildDesign(R"({"avatar_placeholder_female": "media/avatars/female.png"})");
    service<ServiceOrvelDesign>().setDesignConfigType(QStringLiteral("basic"));
    // The tint and the file are decided apart: here the silhouette is the packaged one, yet it is
    // not tinted.
    EXPECT_FALSE(profile.placeholderTinted());
    EXPECT_TRUE(
        profile.placeholderUrl().endsWith(QStringLiteral("assets/images/profile_male.svg")));
    EXPECT_FALSE(profile.placeholderUrl().startsWith(QStringLiteral("https:")));
}

TEST_F(ClientPanelTest, ClientWithoutMessageHasAShortCardWithoutDividerOrBalanceWhenNotEarning)
{
    // The scale is set before the view is made, and the heights expected below hold for this
    // display.
    service<ServiceDisplayScale>().init(DisplayMetrics{QSize(2048, 1536), 1});
    // There is a promotion but no greeting and no earning, so the message, its divider and the
    // bonus have nothing to show.
    store({{"client", {{"name", "Анна"}}},
           {"loyalty",
            {{"promotions", Json::array({{{"name", "Скидка"}}})}, {"bonusEarnEnabled", false}}}});
    show(QStringLiteral("WidgetClient"));
    EXPECT_DOUBLE_EQ(root()->height(), 200);
    EXPECT_FALSE(child("clientMessageDivider")->isVisible());
    EXPECT_FALSE(child("clientMessage")->isVisible());
    EXPECT_FALSE(child("clientBonus")->isVisible());

    store({{"client", {{"name", "Анна"}}},
           {"loyalty",
            {{"clientGreetingMessage", "С возвращением!"},
             {"clientPointsTotal", 12500},
             {"bonusEarnEnabled", true}}}});
    // The view was not recreated: the card has to grow from 200 to 416 by following the new order.
    EXPECT_DOUBLE_EQ(root()->height(), 416);
    EXPECT_TRUE(child("clientMessageDivider")->isVisible());
    EXPECT_TRUE(child("clientBonus")->isVisible());
    EXPECT_EQ(child("clientBalance")->property("text").toString(), QStringLiteral("12 500"));
}

TEST_F(ClientPanelTest, AnonymousPanelDrawsTheDigitsOfTheInvitationInTheAccentColour)
{
    // The loyalty text is nothing but digits, so whatever is drawn of it should be in the accent
    // colour.
    store({{"loyalty",
            {{"anonymousGreetingText", "Добрый день!"},
             {"anonymousLoyaltyText", "500"},
             {"anonymousQrData", "https://join.example.test"}}}});
    show(QStringLiteral("WidgetAnonym"));
    const QColor accent = service<ServiceOrvelDesign>().roles().accent().color;
    QQuickItem *invitation = child("anonymLoyalty");
    ASSERT_TRUE(invitation && invitation->isVisible());
    EXPECT_GT(invitation->height(), 0);
    EXPECT_GT(pixelsNear(grab(), invitation, accent), 20);

    store({{"loyalty",
            {{"anonymousGreetingText", "Добрый день!"},
             {"anonymousLoyaltyText", "Дарим баллы"},
             {"anonymousQrData", "https://join.example.test"}}}});
    // The same item without a digit must leave no accent pixel at all, which also proves that the
    // count above came from the digits and not from the background.
    EXPECT_EQ(pixelsNear(grab(), invitation, accent), 0);
}

TEST_F(ClientPanelTest, ALongInvitationIsDrawnSmallerToStayInsideTheCard)
{
    store({{"loyalty",
            {{"anonymousGreetingText", "Добрый день!"},
             {"anonymousLoyaltyText",
              "Дарим 500 приветственных баллов за регистрацию в программе лояльности ресторана"},
             {"anonymousQrData", "https://join.example.test"}}}});
    show(QStringLiteral("WidgetAnonym"));
    QQuickItem *invitation = child("anonymLoyalty");
    ASSERT_TRUE(invitation);
    // A missing property would read as 0, so the check that the limit is positive keeps the
    // comparison below from resting on nothing.
    const qreal limit = invitation->property("maximumHeight").toReal();
    EXPECT_GT(limit, 0);
    EXPECT_GT(invitation->height(), 0);
    EXPECT_LE(invitation->height(), limit);
    // Mapped into the root's coordinates, as the item's own position is relative to its parent.
    EXPECT_LE(invitation->mapRectToItem(root(), invitation->boundingRect()).bottom(),
              root()->height());
}

TEST_F(ClientPanelTest, AnonymousPanelWithOnlyQrDataTakesNoSpace)
{
    // QR data alone, without greeting or loyalty text, is not enough to show the panel.
    store({{"loyalty", {{"anonymousQrData", "https://join.example.test"}}}});
    show(QStringLiteral("WidgetAnonym"));
    EXPECT_DOUBLE_EQ(root()->height(), 0);
}

TEST_F(ClientPanelTest, PictureThatFailsToLoadLeavesThePlaceholder)
{
    // Replaced before the view first asks for the cache, so pictures are kept in this test's own
    // directory.
    registry->unregister<ImageCacheManager>();
    registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images")] {
        return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir);
    });
    LoopbackHttpServer http;
    http.server().route("/client.png", [] {
        return QHttpServerResponse("image/png", TestImages::png(QSize(8, 8), Qt::blue));
    });

    store({{"client", {{"name", "Анна"}, {"imageUrl", http.url("/client.png").toStdString()}}}});
    show(QStringLiteral("WidgetProfileImage"));
    // The first picture must really be shown, otherwise the later `pictureShown` of false would
    // prove nothing.
    EXPECT_TRUE(waitFor([&] { return root()->property("pictureShown").toBool(); }));

    // Nothing is served there: the server answers 404.
    store({{"client", {{"name", "Анна"}, {"imageUrl", http.url("/missing.png").toStdString()}}}});
    QObject *cached = nullptr;
    // Finds the image item by the address it has just been given, which also shows that the new
    // order reached it.
    for (QQuickItem *item : root()->childItems()) {
        if (item->property("url").toString() == http.url("/missing.png"))
            cached = item;
    }
    ASSERT_TRUE(cached);
    // Awaited before `pictureShown` is read, as a picture still loading would not be shown either.
    EXPECT_TRUE(waitFor([&] { return cached->property("failed").toBool(); }));
    EXPECT_FALSE(root()->property("pictureShown").toBool());
    // The image item reports why it could not load, and nothing else goes wrong.
    EXPECT_EQ(warnings.filter(QStringLiteral("[404]")).size(), warnings.size())
        << warnings.join(QLatin1Char('\n')).toStdString();
    // The expected 404 warnings are accounted for; left in place they would fail the check in
    // `TearDown`.
    warnings.clear();
}

} // namespace

// On a scaled display the card's corners and the gap before the invitation keep their designed
// size, and a long greeting is shown whole rather than cut after two lines.
TEST_F(ClientPanelTest, AnonymousPanelKeepsItsUnscaledCornersAndGapAndTheWholeGreeting)
{
    service<ServiceDisplayScale>().init(DisplayMetrics{QSize(2048, 1536), 1});
    store({{"loyalty",
            {{"anonymousGreetingText",
              "Добрый день! Рады видеть вас снова в нашем ресторане у самого моря, где всегда "
              "тепло и вкусно, а повар ждёт вас с новым меню"},
             {"anonymousLoyaltyText", "500"}}}});
    show(QStringLiteral("WidgetAnonym"));
    QQuickItem *card = child("anonymCard");
    QQuickItem *greeting = child("anonymGreeting");
    QQuickItem *invitation = child("anonymLoyalty");
    ASSERT_TRUE(card && greeting && invitation);
    EXPECT_DOUBLE_EQ(card->property("radius").toReal(), 10);
    // Both checks are needed: more than two lines shows there is no two-line limit, and
    // `truncated` shows that nothing is cut after them.
    EXPECT_GT(greeting->property("lineCount").toInt(), 2);
    EXPECT_FALSE(greeting->property("truncated").toBool());
    // The gap runs from the greeting's lower edge to the invitation's top. Subtracting the two `y`
    // values is meaningful while both items have the same parent.
    EXPECT_DOUBLE_EQ(invitation->y() - (greeting->y() + greeting->height()), 20);
}
