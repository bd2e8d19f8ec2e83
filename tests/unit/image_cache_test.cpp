/*
 * Follows pictures from the network through the check and the disk cache to the decoded image, and
 * checks what happens when any step goes wrong. Most tests ask an ImageCacheManager for an address
 * on a loopback server, then look at the cache directory, the request counters and the error
 * lines. Two small socket servers cover what a regular HTTP server would not do: break off a body,
 * and count bare connections. The disk cache and the decoder are also tested directly, and the
 * last test sorts errors into those worth a retry and those that are not.
 */
#include <gtest/gtest.h>
#include <thread>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHttpServerResponder>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/libs/images/image_address_error.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/images/image_decode_error.h"
#include "support/libs/images/image_disk_cache.h"
#include "support/libs/images/image_failure.h"
#include "support/libs/images/image_store_error.h"
#include "support/libs/rest/http_types.h"
#include "support/loopback_http_server.h"
#include "support/recording_decoder.h"
#include "support/run_to_end.h"
#include "support/test_images.h"
#include "support/test_registry.h"

namespace {

// Plays a server that sends the headers of a picture and hangs up halfway through its body.
class TornBodyServer
{
public:
    explicit TornBodyServer(QByteArray body)
        : m_body(std::move(body))
    {
        // Port 0 lets the system pick a free port, which is why url() has to be asked for the
        // address at run time.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // The socket is also the context object, so the connection ends with it and the
            // handler cannot run on a deleted socket.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request is read only to empty the buffer; the answer does not depend on it.
                socket->readAll();
                // Content-Length names the full size while only half the bytes follow. That gap is
                // what lets the client tell a torn body from a complete one.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(m_body.size()) + "\r\n\r\n" +
                              m_body.left(m_body.size() / 2));
                socket->flush();
                // disconnectFromHost() closes only after the pending bytes are written, so the
                // client does receive the half.
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/torn.png").arg(m_server.serverPort());
    }

private:
    QByteArray m_body;
    QTcpServer m_server;
};

// Counts the connections made to it and answers each with a picture, whatever was asked.
class CountingPictureServer
{
public:
    CountingPictureServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // Counted as soon as the connection is accepted, before any byte is read. An attempt
            // that never gets as far as an HTTP request, such as a TLS handshake, therefore counts
            // too.
            ++m_connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                const QByteArray png = TestImages::png(QSize(8, 8), Qt::red);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(png.size()) + "\r\n\r\n" + png);
                socket->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

class ImageCacheTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The directory lies under the test's temporary one and is shared by all managers and
        // caches the test creates.
        cacheDir = tempDir.filePath(QStringLiteral("images"));
        http.server().route("/photo.png", [this] {
            // The counter shows whether a picture was really fetched or came from the cache.
            ++photoRequests;
            return QHttpServerResponse("image/png", TestImages::png(QSize(40, 30), Qt::red));
        });
        http.server().route(
            "/hang.png", [this](const QHttpServerRequest &, QHttpServerResponder &&r) {
                // The stored responders keep these requests unanswered, and their number tells how
                // many requests reached the server.
                hanging.push_back(std::make_shared<QHttpServerResponder>(std::move(r)));
            });
    }

    // Each call gives a new manager over the same directory, so a second call plays a restart of
    // the program with its cache still on disk.
    std::unique_ptr<ImageCacheManager>
    makeManager(ImageCacheManager::Limits limits = ImageCacheManager::Limits())
    {
        return std::make_unique<ImageCacheManager>(service<QNetworkAccessManager>(), cacheDir,
                                                   limits);
    }

    // Reads the directory itself and not the cache's own bookkeeping, so files the cache has lost
    // track of show up as well.
    QStringList cachedFiles() const { return QDir(cacheDir).entryList(QDir::Files); }

    LoopbackHttpServer http;
    QString cacheDir;
    int photoRequests = 0;
    std::vector<std::shared_ptr<QHttpServerResponder>> hanging;
};

} // namespace

TEST_F(ImageCacheTest, PictureLoadedOnceIsServedFromDiskAfterARestartAndOffline)
{
    const QString url = http.url("/photo.png");
    {
        // The block ends the first manager before the second one is made, so nothing held in
        // memory can carry over.
        auto manager = makeManager();
        const CachedImageFile first = runToEnd(manager->getSingleFile(url));
        EXPECT_FALSE(first.fromCache);
        EXPECT_EQ(photoRequests, 1);
        EXPECT_TRUE(logged(QStringLiteral("Request => [GET ") + url));
        // The picture's bytes are no text: the log gets their size.
        EXPECT_TRUE(logged(QStringLiteral("data[<двоичные данные: ")));
    }
    http.server().route("/photo.png", [] {
        return QHttpServerResponse(QHttpServerResponse::StatusCode::ServiceUnavailable);
    });
    auto restarted = makeManager();
    const CachedImageFile again = runToEnd(restarted->getSingleFile(url));
    EXPECT_TRUE(again.fromCache);
    // Still one request in all: the second manager found the file without asking the server.
    EXPECT_EQ(photoRequests, 1);
    const QImage image = runToEnd(restarted->loadImage(url));
    // Size and colour show that the cached file is the complete picture and not merely a file with
    // the right name.
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ImageCacheTest, CallersAskingMeanwhileShareOneDownload)
{
    auto manager = makeManager();
    const QString url = http.url("/photo.png");
    // QCoro tasks start running when they are called, so the first download is already under way
    // when the second caller asks for the same address.
    auto first = manager->getSingleFile(url);
    auto second = manager->getSingleFile(url);
    EXPECT_EQ(runToEnd(std::move(first)).path, runToEnd(std::move(second)).path);
    EXPECT_EQ(photoRequests, 1);
}

TEST_F(ImageCacheTest, PicturesDecodeNoLargerThanTheyAreShown)
{
    auto manager = makeManager();
    http.server().route("/large.png", [] {
        return QHttpServerResponse("image/png", TestImages::png(QSize(1600, 800), Qt::blue));
    });
    // Just covering 400 x 100: the height decides, the width is kept in proportion.
    const QImage image = runToEnd(manager->loadImage(http.url("/large.png"), QSize(400, 100)));
    // The scale is the larger of 400 / 1600 = 0.25 and 100 / 800 = 0.125, so 1600 x 800 becomes
    // 400 x 200. With the smaller one the picture would be 200 x 100 and leave half the width
    // uncovered.
    EXPECT_EQ(image.size(), QSize(400, 200));
}

TEST_F(ImageCacheTest, DiskCacheEvictsTheLeastRecentlyUsedBeyondItsBytes)
{
    const QByteArray kilobyte(1000, 'x');
    // Room for exactly three of the 1000-byte files, so a fourth has to push one out.
    ImageDiskCache cache(cacheDir, 3000);
    ASSERT_TRUE(cache.insert(QStringLiteral("a"), kilobyte));
    ASSERT_TRUE(cache.insert(QStringLiteral("b"), kilobyte));
    ASSERT_TRUE(cache.insert(QStringLiteral("c"), kilobyte));
    // Looking a file up counts as using it: a becomes the newest, and the order from oldest to
    // newest is now b, c, a.
    ASSERT_TRUE(cache.find(QStringLiteral("a")));
    // The total would be 4000, so the oldest file, b, goes and the total is back at 3000.
    ASSERT_TRUE(cache.insert(QStringLiteral("d"), kilobyte));

    EXPECT_TRUE(cache.find(QStringLiteral("a")));
    EXPECT_FALSE(cache.find(QStringLiteral("b")));
    EXPECT_TRUE(cache.find(QStringLiteral("c")));
    EXPECT_TRUE(cache.find(QStringLiteral("d")));
    EXPECT_EQ(cache.totalBytes(), 3000);
    EXPECT_EQ(cachedFiles().size(), 3);
    // A file larger than the whole cache is not kept at all.
    EXPECT_FALSE(cache.insert(QStringLiteral("e"), QByteArray(3001, 'x')));

    // A restart finds what is on disk, within the bound it is given now.
    ImageDiskCache smaller(cacheDir, 2000);
    // The three files found on disk are 1000 bytes too many for the new bound, so the constructor
    // already evicts one of them.
    EXPECT_EQ(smaller.totalBytes(), 2000);
    EXPECT_EQ(cachedFiles().size(), 2);
}

// The download's file is written on the pool and only then counted in on the UI thread.
TEST_F(ImageCacheTest, AFileWrittenAwayCountsOnceAdoptedAndEvictsLikeAnInsertedOne)
{
    const QByteArray kilobyte(1000, 'x');
    // Two files of 1000 bytes fill this cache completely, so adopting a third must evict one.
    ImageDiskCache cache(cacheDir, 2000);
    ASSERT_TRUE(cache.insert(QStringLiteral("a"), kilobyte));
    ASSERT_TRUE(cache.insert(QStringLiteral("b"), kilobyte));
    const QString path = cache.pathFor(QStringLiteral("c"));
    bool written = false;
    // write() is static and gets only a path and the bytes, so it does not touch the cache object
    // from the other thread. The join makes the result readable here.
    std::thread([&] { written = ImageDiskCache::write(path, kilobyte); }).join();
    ASSERT_TRUE(written);
    // The file is on disk by now, but the cache answers from its own records: until adopted it is
    // neither found nor counted.
    EXPECT_FALSE(cache.find(QStringLiteral("c")));
    EXPECT_EQ(cache.totalBytes(), 2000);

    // Adopting brings the count to 3000 against a limit of 2000, so a, the oldest, is removed. The
    // path returned is the one pathFor() gave out before the write.
    EXPECT_EQ(cache.adopt(QStringLiteral("c"), kilobyte.size()), path);
    EXPECT_EQ(cache.find(QStringLiteral("c")), path);
    EXPECT_FALSE(cache.find(QStringLiteral("a")));
    EXPECT_EQ(cache.totalBytes(), 2000);
    // Matches the recorded total of two files, so the evicted one is gone from the disk too and
    // not just from the records.
    EXPECT_EQ(cachedFiles().size(), 2);
}

TEST_F(ImageCacheTest, LeftoversOfAnInterruptedWriteAreRemovedAtStart)
{
    // No cache has been created yet, so the test has to make the directory itself.
    QDir().mkpath(cacheDir);
    // QSaveFile names its temporary files like this, with a random tail after the final name. A
    // write cut off by a crash would leave one behind.
    QFile leftover(cacheDir + QStringLiteral("/0123.img.XyZ123"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a picture");
    leftover.close();
    // The cleaning is done by the constructor, so the leftover is gone before the first lookup.
    ImageDiskCache cache(cacheDir, 3000);
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_TRUE(cachedFiles().isEmpty());
}

TEST_F(ImageCacheTest, DecoderRefusesAPictureTooLargeBeforeReadingItsPixels)
{
    const ImageDecoder decoder;
    // At four bytes per pixel 20000 x 20000 would take 1.6 billion bytes, while the data only
    // claims that size. The refusal has to come from the claimed dimensions, before memory is set
    // aside.
    const QByteArray bomb = TestImages::pngClaiming(QSize(20000, 20000));
    EXPECT_THROW(decoder.decode(bomb), ImageDecodeError);
    // The limit counts 32-bit pixels: 500 x 500 fit in 1 MiB, 600 x 600 do not.
    const ImageDecoder oneMegabyte(1);
    // 500 x 500 x 4 is 1,000,000 bytes and fits in the 1,048,576 of one MiB; 600 x 600 x 4 is
    // 1,440,000 and does not.
    EXPECT_EQ(oneMegabyte.decode(TestImages::png(QSize(500, 500), Qt::green)).size(),
              QSize(500, 500));
    EXPECT_THROW(oneMegabyte.decode(TestImages::png(QSize(600, 600), Qt::green)), ImageDecodeError);
}

// One kind of bad answer. httpFailure tells which of two errors must end the call: HttpFailure
// when true, ImageDecodeError when false.
struct BadInput
{
    const char *name;
    const char *path;
    bool httpFailure;
};

class ImageCacheBadInputTest : public ImageCacheTest, public ::testing::WithParamInterface<BadInput>
{};

TEST_P(ImageCacheBadInputTest, EndsInOneErrorLineAndNothingReachesTheCache)
{
    http.server().route("/big.png", [] {
        // Ends in an HttpFailure and not in a decoding error, so the size is refused at the
        // download stage, before the bytes reach the decoder.
        return QHttpServerResponse("image/png", QByteArray(50 * 1024 * 1024, '\x89'));
    });
    http.server().route("/bomb.png", [] {
        return QHttpServerResponse("image/png", TestImages::pngClaiming(QSize(20000, 20000)));
    });
    // The server calls the page a PNG, so the content type is no help and only decoding shows that
    // it is no picture.
    http.server().route("/page.png", [] {
        return QHttpServerResponse("image/png", QByteArray("<html><body>Not found</body></html>"));
    });
    http.server().route("/loop.png", [this] {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
        // The address leads back to itself, so only a limit on redirects can end the request.
        response.setHeader("Location", http.url("/loop.png").toUtf8());
        return response;
    });
    TornBodyServer torn(TestImages::png(QSize(300, 300), Qt::red));
    // The torn server's port is known only at run time, so the table holds the word "torn" in
    // place of a path.
    const QString url = QString::fromLatin1(GetParam().path) == QStringLiteral("torn")
                            ? torn.url()
                            : http.url(QString::fromLatin1(GetParam().path));

    auto manager = makeManager();
    const qsizetype errorsBefore = loggedMessagesAt().size();
    // Two flags instead of one, so that a call which wrongly succeeds, leaving both false, fails
    // the checks below whichever error was expected.
    bool httpFailed = false, decodeFailed = false;
    try {
        runToEnd(manager->loadImage(url));
    } catch (const HttpFailure &) {
        httpFailed = true;
    } catch (const ImageDecodeError &) {
        decodeFailed = true;
    }
    EXPECT_EQ(httpFailed, GetParam().httpFailure);
    EXPECT_EQ(decodeFailed, !GetParam().httpFailure);
    // One failure may pass through several layers, but it must be logged once and not by each of
    // them.
    EXPECT_EQ(loggedMessagesAt().size() - errorsBefore, 1)
        << loggedMessages().join('\n').toStdString();
    // Disk and bookkeeping are checked separately: bad data may leave neither a file nor counted
    // bytes.
    EXPECT_TRUE(cachedFiles().isEmpty());
    EXPECT_EQ(manager->diskCache().totalBytes(), 0);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits. /missing.png has no route, which gives the 404.
INSTANTIATE_TEST_SUITE_P(Inputs, ImageCacheBadInputTest,
                         ::testing::Values(BadInput{"FiftyMegabytes", "/big.png", true},
                                           BadInput{"DecompressionBomb", "/bomb.png", false},
                                           BadInput{"HtmlServedAsPng", "/page.png", false},
                                           BadInput{"RedirectLoop", "/loop.png", true},
                                           BadInput{"NotFound", "/missing.png", true},
                                           BadInput{"TornDownload", "torn", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// How many of the downloads of `urls`, all started at once, timed out.
QCoro::Task<int> timeoutsOfParallelDownloads(ImageCacheManager *manager, QStringList urls)
{
    // Each task starts when it is called, so all downloads are running before the first one is
    // awaited.
    std::vector<QCoro::Task<CachedImageFile>> downloads;
    for (const QString &url : urls)
        downloads.push_back(manager->getSingleFile(url));
    int timeouts = 0;
    for (auto &download : downloads) {
        // The try block sits inside the loop, so one failed download does not end the count. An
        // error other than HttpFailure does end it and reaches the test.
        try {
            co_await std::move(download);
        } catch (const HttpFailure &failure) {
            timeouts += failure.type() == HttpFailure::Type::Timeout ? 1 : 0;
        }
    }
    co_return timeouts;
}

TEST_F(ImageCacheTest, DeadlineCountsFromWhenTheDownloadLeavesTheQueue)
{
    // The network manager opens six connections per host; the seventh download waits for one.
    // Its deadline must not run out while it waits, or a screen preloading a dozen pictures
    // over a slow line loses the last ones without ever asking for them.
    ImageCacheManager::Limits limits;
    limits.downloadDeadline = std::chrono::milliseconds(300);
    auto manager = makeManager(limits);
    QStringList urls;
    // The number in the query makes seven different addresses; with a single one all callers would
    // share one download.
    for (int i = 0; i < 7; ++i)
        urls << http.url(QStringLiteral("/hang.png?n=%1").arg(i));
    // If time in the queue counted, the seventh would run out together with the first six, without
    // having been sent.
    EXPECT_EQ(runToEnd(timeoutsOfParallelDownloads(manager.get(), urls)), 7);
    // All seven requests reached the server, the last one after a connection had become free.
    EXPECT_EQ(hanging.size(), 7u);
}

TEST_F(ImageCacheTest, DownloadThatOutlastsItsDeadlineIsGivenUp)
{
    ImageCacheManager::Limits limits;
    limits.downloadDeadline = std::chrono::milliseconds(200);
    auto manager = makeManager(limits);
    try {
        // The server accepts the request and stays silent, so nothing but the deadline can end the
        // wait.
        runToEnd(manager->getSingleFile(http.url("/hang.png")));
        FAIL() << "a hanging download completed";
    } catch (const HttpFailure &failure) {
        EXPECT_EQ(failure.type(), HttpFailure::Type::Timeout);
    }
    // A download given up must not leave an empty or partial file that a later start would take
    // for a picture.
    EXPECT_TRUE(cachedFiles().isEmpty());
}

TEST_F(ImageCacheTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    // Every one of these would load through the network manager: a file, a resource, inline
    // data. Only the web is a source of pictures.
    const QString file = tempDir.filePath(QStringLiteral("local.png"));
    {
        // The inner block closes the file, so its bytes are on disk before an address refers to
        // it.
        QFile local(file);
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        // A valid picture, so the address alone can be the reason for refusing it.
        local.write(TestImages::png(QSize(8, 8), Qt::red));
    }
    CountingPictureServer server;
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // opened means that the server must see a connection; for the other rows the address must be
    // refused before any is made.
    struct Case
    {
        QString url;
        bool opened;
    };
    // The last four addresses that name the server differ only in their scheme, or the lack of
    // one, so a connection shows which schemes get through.
    const QList<Case> cases{
        {QUrl::fromLocalFile(file).toString(), false},
        {QStringLiteral("qrc:/images/local.png"), false},
        {QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(TestImages::png(QSize(8, 8), Qt::red).toBase64()),
         false},
        {QStringLiteral("ftp://%1/picture.png").arg(hostPort), false},
        {QStringLiteral("images/picture.png"), false},
        {QStringLiteral("//%1/picture.png").arg(hostPort), false},
        {QStringLiteral("http://%1/picture.png").arg(hostPort), true},
        // Plain HTTP behind it: the TLS handshake fails, but the server was reached.
        {QStringLiteral("https://%1/picture.png").arg(hostPort), QSslSocket::supportsSsl()},
    };
    auto manager = makeManager();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.left(60).toStdString());
        // The server and the log live through all rows, so each row compares against the counts
        // taken just before it.
        const int connectionsBefore = server.connections();
        const qsizetype errorsBefore = loggedMessagesAt().size();
        bool refused = false;
        // Only ImageAddressError counts as a refusal. Any other error is swallowed here on
        // purpose: the https row fails in its handshake after the address was accepted.
        try {
            runToEnd(manager->getSingleFile(c.url));
        } catch (const ImageAddressError &) {
            refused = true;
        } catch (const std::exception &) {
        }
        EXPECT_EQ(server.connections() - connectionsBefore, c.opened ? 1 : 0);
        EXPECT_EQ(refused, !c.opened);
        if (refused) {
            EXPECT_EQ(loggedMessagesAt().size() - errorsBefore, 1);
            // The address is cut to 40 characters because only its beginning has to be in the
            // line; the data: address would be long.
            EXPECT_TRUE(logged(QStringLiteral("Изображение не загружаем url[") + c.url.left(40)));
        }
    }
    // The one picture fetched over http is the only one cached.
    EXPECT_EQ(cachedFiles().size(), 1);
}

TEST_F(ImageCacheTest, DecoderReadsOnlyTheFormatsThePictureRequestAsksFor)
{
    // Each pixel gets its own colour, so swapped rows or columns would show in the comparison. The
    // largest values, 20 x 11 = 220 and 25 x 8 = 200, still fit a colour channel.
    const QImage picture = [] {
        QImage image(12, 9, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(20 * x, 25 * y, 90));
        }
        return image;
    }();
    // Which formats Qt can write depends on the plugins installed, so the loop skips those it
    // cannot produce here.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    struct Case
    {
        QByteArray format;
        bool accepted;
    };
    // The refused formats are ones Qt may well be able to read: what counts is the decoder's own
    // list, not what Qt supports.
    const Case cases[] = {{"png", true},  {"jpeg", true}, {"bmp", true},  {"tiff", true},
                          {"webp", true}, {"ppm", false}, {"xpm", false}, {"ico", false}};
    const ImageDecoder decoder;
    for (const Case &c : cases) {
        if (!writable.contains(c.format))
            continue;
        SCOPED_TRACE(c.format.toStdString());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encoding with Qt itself makes the bytes valid in their format, so a refusal below is due
        // to the format and not to damaged data.
        ASSERT_TRUE(picture.save(&buffer, c.format.constData()));
        if (!c.accepted) {
            EXPECT_THROW(decoder.decode(bytes), ImageDecodeError);
            continue;
        }
        // The same pixels Qt's own reader gives.
        EXPECT_EQ(decoder.decode(bytes), QImage::fromData(bytes));
    }
    // Written out by hand, since this text needs no image writer; it is a valid SVG and must be
    // refused all the same.
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    EXPECT_THROW(decoder.decode(svg), ImageDecodeError);
}

TEST_F(ImageCacheTest, PicturesAreDecodedOnThePoolNotOnTheUiThread)
{
    // The test keeps its own pointer to the decoder, so it can ask afterwards which threads the
    // decoding ran on.
    auto decoder = std::make_shared<RecordingDecoder>();
    ImageCacheManager manager(service<QNetworkAccessManager>(), cacheDir,
                              ImageCacheManager::Limits(), decoder);
    // The check before the picture enters the cache, then the decoding for a view.
    const QImage image = runToEnd(manager.loadImage(http.url("/photo.png")));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    const QList<QThread *> threads = decoder->threads();
    // Asserted first, because the loop below would pass without checking anything if the list were
    // empty.
    ASSERT_EQ(threads.size(), 2);
    // The test's own thread runs the event loop and stands for the UI thread, so no recorded
    // thread may be equal to it.
    for (QThread *thread : threads)
        EXPECT_NE(thread, QThread::currentThread());
}

namespace {

// Builds the failure of a request that did get an answer. Its status is what decides between
// passing and lasting, which sets it apart from failures without a response.
HttpFailure answered(int status)
{
    HttpResponse response;
    response.statusCode = status;
    return HttpFailure(HttpFailure::Type::BadResponse, {}, QStringLiteral("Http status error"),
                       response);
}

} // namespace

TEST(ImageFailureTest, OnlyAnAnswerThatIsNoPictureIsLasting)
{
    struct Case
    {
        const char *what;
        // The errors have different types and cannot share one field, so each row stores a
        // function that already holds its error.
        std::function<ImageFailure()> classify;
        ImageFailure expected;
    };
    // Captures a copy of the error with its own type, so imageFailureOf() gets the real class when
    // the loop calls it, after the original temporary is gone.
    const auto of = [](auto error) { return [error] { return imageFailureOf(error); }; };
    // Statuses are not split at 500: 408 and 429 are client errors, yet they pass with time, while
    // 403 and 404 last. An error of unknown type counts as passing, so a picture is not written
    // off for a reason nobody has classified.
    const Case cases[] = {
        {"no network yet",
         of(HttpFailure(HttpFailure::Type::ConnectionError, {}, "Connection refused")),
         ImageFailure::passing},
        {"time-out", of(HttpFailure(HttpFailure::Type::Timeout, {}, "timed out")),
         ImageFailure::passing},
        {"500", of(answered(500)), ImageFailure::passing},
        {"503", of(answered(503)), ImageFailure::passing},
        {"408", of(answered(408)), ImageFailure::passing},
        {"429", of(answered(429)), ImageFailure::passing},
        {"full disk", of(ImageStoreError("Не удалось сохранить изображение в кеш")),
         ImageFailure::passing},
        {"404", of(answered(404)), ImageFailure::lasting},
        {"403", of(answered(403)), ImageFailure::lasting},
        {"200 with a page", of(ImageDecodeError("Не изображение")), ImageFailure::lasting},
        {"file: address", of(ImageAddressError("Адрес изображения не http(s)")),
         ImageFailure::lasting},
        {"anything else", of(std::runtime_error("?")), ImageFailure::passing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.classify(), c.expected) << c.what;
}
