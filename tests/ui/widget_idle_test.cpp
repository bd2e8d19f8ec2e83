#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/di.h"
#include "app/services/service_app_context.h"
#include "qml_view_test.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock.h"
#include "support/recording_decoder.h"
#include "support/test_images.h"
#include "views/home/idle_controller.h"

namespace {

using namespace std::chrono_literals;

class WidgetIdleTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registerOrderServices();
        registry->unregister<ImageCacheManager>();
        registry->registerLazySingleton<ImageCacheManager>(
            [dir = tempDir.filePath("images"), decoder = decoder] {
                return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir,
                                                           ImageCacheManager::Limits(), decoder);
            });
        for (const char *path : {"/one.png", "/two.png", "/three.png"}) {
            http.server().route(QString::fromLatin1(path), [] {
                return QHttpServerResponse("image/png", TestImages::png(QSize(64, 36), Qt::blue));
            });
        }
        http.server().route("/page.png", [] {
            return QHttpServerResponse("image/png", QByteArray("<html>no picture</html>"));
        });
    }

    void setGreetings(const QStringList &paths)
    {
        nlohmann::ordered_json urls = nlohmann::ordered_json::array();
        for (const QString &path : paths)
            urls.push_back(http.url(path).toStdString());
        service<ServiceAppContext>().setContext(
            AppContext::fromJson({{"orderOpened", false}, {"greetingPromoImages", urls}}));
    }

    LoopbackHttpServer http;
    // The product's decoder, noting where each picture is decoded.
    std::shared_ptr<RecordingDecoder> decoder = std::make_shared<RecordingDecoder>();
};

} // namespace

TEST_F(WidgetIdleTest, PictureThatFailsToPreloadLeavesTheRotationForGood)
{
    setGreetings({"/one.png", "/missing.png", "/three.png"});
    IdleController idle;
    EXPECT_EQ(idle.images().size(), 3);
    idle.preload();
    ASSERT_TRUE(waitFor([&] { return idle.images().size() == 2; }));
    const QString missing = http.url("/missing.png");
    EXPECT_EQ(idle.images(), (QStringList{http.url("/one.png"), http.url("/three.png")}));
    EXPECT_TRUE(logged(QStringLiteral("[IdleController.onPreloadFailed] Failed show ") + missing));
    EXPECT_TRUE(service<ServiceAppContext>().isFailedImageUrl(missing));

    // A later context that sends it again does not bring it back.
    setGreetings({"/missing.png", "/two.png"});
    EXPECT_EQ(idle.images(), QStringList{http.url("/two.png")});
}

// Every context reaches the idle screen, and most leave its pictures as they were: those load
// once, however many contexts repeat them, and only a picture new to the list loads.
TEST_F(WidgetIdleTest, ContextsThatRepeatThePicturesLoadOnlyTheNewOnes)
{
    auto requests = std::make_shared<QHash<QString, int>>();
    for (const QString path : {"/a.png", "/b.png", "/c.png"}) {
        http.server().route(path, [requests, path] {
            ++(*requests)[path];
            return QHttpServerResponse("image/png", TestImages::png(QSize(64, 36), Qt::green));
        });
    }
    ImageCacheManager &cache = service<ImageCacheManager>();
    setGreetings({"/a.png", "/b.png"});
    IdleController idle;
    idle.preload();
    ASSERT_TRUE(waitFor([&] { return requests->size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return cache.diskCache().totalBytes() > 0; }));

    // Out of the cache, a picture loaded again would show as a request.
    cache.emptyCache();
    for (int i = 0; i < 3; ++i)
        setGreetings({"/a.png", "/b.png"});
    setGreetings({"/b.png", "/c.png", "/a.png"});
    ASSERT_TRUE(waitFor([&] { return requests->value("/c.png") == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(*requests, (QHash<QString, int>{{"/a.png", 1}, {"/b.png", 1}, {"/c.png", 1}}));
}

TEST_F(WidgetIdleTest, PageThatCannotShowItsPictureDropsItAfterTheSignal)
{
    setGreetings({"/one.png", "/two.png"});
    IdleController idle;
    idle.onImageFailed(http.url("/two.png"), QStringLiteral("Не изображение"));
    // The page's own signal is still being delivered: the list changes a moment later.
    EXPECT_EQ(idle.images().size(), 2);
    ASSERT_TRUE(waitFor([&] { return idle.images().size() == 1; }));
    EXPECT_TRUE(logged(QStringLiteral("[IdleController.onImageFailed] errorWidget ") +
                       http.url("/two.png")));
    // Every picture gone: nothing left to turn.
    idle.onImageFailed(http.url("/one.png"), QStringLiteral("Не изображение"));
    ASSERT_TRUE(waitFor([&] { return idle.images().isEmpty(); }));
    EXPECT_EQ(idle.currentIndex(), 0);
}

TEST_F(WidgetIdleTest, ViewShowsThePicturesAndDropsAnUnreadableOneFromTheIndicator)
{
    setGreetings({"/one.png", "/page.png", "/three.png"});
    QQuickItem *root = showView(R"(
import QtQuick
import GuestScreen

WidgetIdle { width: 640; height: 360 }
)",
                                QSize(640, 360));
    ASSERT_TRUE(root);
    const auto find = [&](const std::function<bool(QQuickItem *)> &match) -> QQuickItem * {
        QList<QQuickItem *> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (match(item))
                return item;
            pending += item->childItems();
        }
        return nullptr;
    };
    QQuickItem *indicator = find([](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).startsWith("WidgetSliderIndicator");
    });
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->property("count").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return indicator->property("count").toInt() == 2; }));
    EXPECT_TRUE(logged(QStringLiteral("Изображение отклонено url[") + http.url("/page.png")));
    // The first page shows its picture once it is decoded.
    ASSERT_TRUE(waitFor([&] {
        return find([&](QQuickItem *item) {
            return item->property("url").toString() == http.url("/one.png") &&
                   item->property("ready").toBool();
        });
    }));
}

TEST_F(WidgetIdleTest, PictureThatFailedBeforeTheNetworkWasUpComesBackWithoutARestart)
{
    ManualClock &clock = ManualClock::install();
    // Held-out pictures are looked at every few milliseconds; the manual clock says when one
    // is due.
    registry->unregister<ServiceAppContext>();
    registry->registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(5ms); });
    struct Server
    {
        bool up = false;
        int requests = 0;
    };
    auto server = std::make_shared<Server>();
    http.server().route("/late.png", [server] {
        ++server->requests;
        return server->up
                   ? QHttpServerResponse("image/png", TestImages::png(QSize(64, 36), Qt::red))
                   : QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
    });
    const int &requests = server->requests;
    setGreetings({"/one.png", "/late.png", "/missing.png"});
    const QString late = http.url("/late.png");
    IdleController idle;
    idle.preload();
    ASSERT_TRUE(waitFor([&] { return idle.images() == QStringList{http.url("/one.png")}; }));
    EXPECT_EQ(requests, 1);

    // The first try after a minute fails as well; the next waits two minutes more.
    clock.advance(59s);
    QTest::qWait(30);
    EXPECT_EQ(requests, 1);
    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return requests == 2; }));
    ASSERT_TRUE(waitFor(
        [&] { return logged(QStringLiteral("Изображение снова не загрузилось url[") + late); }));
    server->up = true;
    clock.advance(119s);
    QTest::qWait(30);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(idle.images().size(), 1);

    clock.advance(1s);
    ASSERT_TRUE(waitFor([&] { return idle.images().size() == 2; }));
    EXPECT_EQ(idle.images(), (QStringList{http.url("/one.png"), late}));
    EXPECT_EQ(requests, 3);
    EXPECT_TRUE(logged(QStringLiteral("Изображение снова показываем url[") + late));
    // Fetched while held out, so it comes back ready to show.
    EXPECT_TRUE(service<ImageCacheManager>().getFileFromCache(late));

    // The 404 is an answer: that address stays out however long the screen runs.
    clock.advance(24h);
    QTest::qWait(30);
    EXPECT_TRUE(service<ServiceAppContext>().isFailedImageUrl(http.url("/missing.png")));
}

TEST_F(WidgetIdleTest, ShownPicturesAreDecodedOffTheUiThread)
{
    setGreetings({"/one.png"});
    QQuickItem *root = showView(R"(
import QtQuick
import GuestScreen

WidgetIdle { width: 640; height: 360 }
)",
                                QSize(640, 360));
    ASSERT_TRUE(root);
    // The check as the picture enters the cache, and the decoding for its page.
    ASSERT_TRUE(waitFor([&] { return decoder->threads().size() >= 2; }));
    for (QThread *thread : decoder->threads())
        EXPECT_NE(thread, QThread::currentThread());
}

TEST_F(WidgetIdleTest, ThreePicturesTurnRoundAndRoundWithoutBeingDecodedAgain)
{
    // Each decoded larger than the 2 MB of pictures Qt Quick keeps once nothing holds them.
    const QSize size(1280, 720);
    const std::array<const char *, 3> pictures{"/big1.png", "/big2.png", "/big3.png"};
    for (const char *path : pictures) {
        http.server().route(QString::fromLatin1(path), [size] {
            return QHttpServerResponse("image/png", TestImages::png(size, Qt::darkGreen));
        });
    }
    setGreetings({"/big1.png", "/big2.png", "/big3.png"});
    QQuickItem *root = showView(R"(
import QtQuick
import GuestScreen

WidgetIdle { width: 1280; height: 720 }
)",
                                size);
    ASSERT_TRUE(root);
    auto *idle = root->findChild<IdleController *>();
    auto *pages = root->findChild<QQuickItem *>(QStringLiteral("idlePages"));
    ASSERT_TRUE(idle && pages);
    // The test turns the pages itself.
    idle->autoScroll().stop();
    const auto pageReady = [&](int index) {
        QQuickItem *page = nullptr;
        QMetaObject::invokeMethod(pages, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, page),
                                  Q_ARG(int, index));
        return page && page->property("ready").toBool();
    };
    ASSERT_TRUE(waitFor([&] { return pageReady(0) && pageReady(1); }));
    // Until all three are in the cache, a page and the preload may both fetch and check one.
    ASSERT_TRUE(waitFor([&] {
        return decoder->threads().size() >= 6 &&
               std::all_of(pictures.begin(), pictures.end(), [&](const char *path) {
                   return service<ImageCacheManager>().getFileFromCache(http.url(path)).has_value();
               });
    }));
    QTest::qWait(100);
    const qsizetype settled = decoder->threads().size();

    // Two rounds by the screen's own slides, with the jump back from page 4 to page 1 between
    // them; each page reached and the one after it made.
    for (const int page : {1, 2, 3, 4, 2, 3}) {
        idle->autoScroll().tick();
        ASSERT_TRUE(waitFor([&] {
            return pages->property("contentX").toReal() == page * size.width() && pageReady(page) &&
                   pageReady(page + 1);
        })) << "page "
            << page;
    }
    EXPECT_EQ(idle->currentIndex(), 0);
    EXPECT_EQ(decoder->threads().size(), settled);
}
