#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QRegularExpression>

#include "app/di.h"
#include "app/models/events/event_dish_image_loaded.h"
#include "app/services/service_dish_images.h"
#include "support/design_test.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/loopback_http_server.h"
#include "support/recording_decoder.h"
#include "support/run_to_end.h"
#include "support/test_images.h"

namespace {

const QColor kLeft(10, 20, 30);
const QColor kRight(200, 150, 100, 128);

class ServiceDishImagesTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->unregister<ImageCacheManager>();
        registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images")] {
            return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir);
        });
        registry->registerLazySingleton<ServiceDishImages>([] { return makeServiceDishImages(); });
        http.server().route("/dish.png", [this](const QHttpServerRequest &request) {
            ++requests;
            acceptHeader = QString::fromUtf8(request.value("Accept"));
            return QHttpServerResponse("image/png", TestImages::photoWithCorners(kLeft, kRight));
        });
        announced = EventBusSubscription(service<ToolsEventBus>().subscribe<EventDishImageLoaded>(
            [this](const EventDishImageLoaded &event) { announcements.append(event.url); }));
    }

    void setMode(const char *mode)
    {
        setBuildDesign(QByteArray(R"({"background_dish": ")") + mode + "\"}");
    }

    ServiceDishImages &dishes() { return service<ServiceDishImages>(); }

    LoopbackHttpServer http;
    int requests = 0;
    QString acceptHeader;
    QStringList announcements;
    EventBusSubscription announced;
};

} // namespace

TEST_F(ServiceDishImagesTest, CornerModesTakeTheBottomPixelOfTheirSide)
{
    const QString url = http.url("/dish.png");
    setMode("color_left");
    EXPECT_EQ(dishes().getColor(url), std::nullopt);
    runToEnd(dishes().getImageFile(url));
    EXPECT_EQ(dishes().getColor(url), kLeft);
    EXPECT_EQ(announcements, QStringList{url});
    EXPECT_EQ(acceptHeader, QStringLiteral("image/png,image/bmp,image/jpg,image/tiff,image/gif,"
                                           "image/jpeg,image/webp"));

    // A mode change forgets the colours until the photo is served again.
    setMode("color_right");
    EXPECT_EQ(dishes().getColor(url), std::nullopt);
    runToEnd(dishes().getImageFile(url));
    EXPECT_EQ(dishes().getColor(url), kRight);
    EXPECT_EQ(dishes().getColor(url)->alpha(), 128);
    EXPECT_EQ(dishes().getColor(QString()), std::nullopt);
    EXPECT_EQ(requests, 1);
}

TEST_F(ServiceDishImagesTest, PhotoInTheCacheLogsACacheHitAndSendsNoRequest)
{
    const QString url = http.url("/dish.png");
    setMode("default");
    runToEnd(dishes().getImageFile(url));
    const CachedImageFile again = runToEnd(dishes().getImageFile(url));
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(requests, 1);
    const QRegularExpression line(
        QStringLiteral(
            R"(^\[ServiceDishImages\._fetchAndCacheImage\] Конец загрузки изображения\. )"
            R"(Время\[\d+:\d\d:\d\d\.\d{6}\] Кеш\[(true|false)\] Очередь\[1\] url\[)") +
        QRegularExpression::escape(url) + QStringLiteral(R"(\]$)"));
    QStringList hits;
    for (const QString &message : loggedMessages()) {
        if (const auto match = line.match(message); match.hasMatch())
            hits.append(match.captured(1));
    }
    EXPECT_EQ(hits, (QStringList{QStringLiteral("false"), QStringLiteral("true")}));
    EXPECT_TRUE(announcements.isEmpty());
}

TEST_F(ServiceDishImagesTest, ColourTextGivesEveryCardThatColourWithoutDecodingAPhoto)
{
    setMode("#112233");
    EXPECT_EQ(dishes().getColor(QStringLiteral("http://127.0.0.1:1/any.png")),
              QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(dishes().getColor(QString()), QColor(0x11, 0x22, 0x33));
    setMode("not a colour");
    EXPECT_EQ(dishes().getColor(QStringLiteral("http://127.0.0.1:1/any.png")), std::nullopt);
    setMode("");
    EXPECT_EQ(dishes().getColor(QStringLiteral("http://127.0.0.1:1/any.png")), std::nullopt);
    EXPECT_EQ(requests, 0);
}

TEST_F(ServiceDishImagesTest, TwoLoadsOfOnePhotoAnnounceItsColourOnce)
{
    const QString url = http.url("/dish.png");
    setMode("color_left");
    auto first = dishes().getImageFile(url);
    auto second = dishes().getImageFile(url);
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(announcements, QStringList{url});
    EXPECT_EQ(dishes().activeFetches(), 0);
}

TEST_F(ServiceDishImagesTest, FailedOrUndecodablePhotoIsLoggedAndReportedToTheView)
{
    http.server().route("/page.png", [] {
        return QHttpServerResponse("image/png", QByteArray("<html>oops</html>"));
    });
    setMode("color_left");
    for (const QString &url : {http.url("/missing.png"), http.url("/page.png")}) {
        EXPECT_ANY_THROW(runToEnd(dishes().getImageFile(url)));
        EXPECT_TRUE(logged(QStringLiteral("Ошибка при загрузке изображения: ") + url));
        EXPECT_EQ(dishes().getColor(url), std::nullopt);
    }
    EXPECT_EQ(dishes().activeFetches(), 0);
    EXPECT_TRUE(announcements.isEmpty());
}

TEST_F(ServiceDishImagesTest, ColourIsTakenOnThePoolNotOnTheUiThread)
{
    auto decoder = std::make_shared<RecordingDecoder>();
    registry->unregister<ImageCacheManager>();
    registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images"), decoder] {
        return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir,
                                                   ImageCacheManager::Limits(), decoder);
    });
    const QString url = http.url("/dish.png");
    setMode("color_right");
    runToEnd(dishes().getImageFile(url));
    EXPECT_EQ(dishes().getColor(url), kRight);
    EXPECT_EQ(announcements, QStringList{url});
    const QList<QThread *> threads = decoder->threads();
    // The check of the download, then the colour.
    ASSERT_EQ(threads.size(), 2);
    for (QThread *thread : threads)
        EXPECT_NE(thread, QThread::currentThread());
}
