// Memory and CPU of the idle carousel: 200 distinct 1920x1080 greeting pictures from a loopback
// server turn through WidgetIdle in a 1920x1080 window, one slide after another without the
// 6 s pause. Prints the peak resident memory and the CPU time per carousel turn.
//   QT_QUICK_BACKEND=software build/debug/bench/gs_bench_idle_carousel [turns]
// It runs as a GoogleTest program on the views' test kit (design, registry, offscreen window).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "support/design_test.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/loopback_http_server.h"
#include "support/test_images.h"
#include "views/home/idle_controller.h"
#include "views/widgets/cached_image_provider.h"

namespace {

constexpr int kPictures = 200;

// Adds user and system time of the whole process, all its threads included, with microseconds
// scaled to seconds: 2 s and 500000 us give 2.5.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Finds the line of the kernel's status table that begins with field, which has to include the
// colon. "VmHWM: 204800 kB" is cut to "204800 kB" and then to 204800. Returns -1 when no line
// matches.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

class IdleCarouselBench : public DesignTest
{};

} // namespace

TEST_F(IdleCarouselBench, TwoHundredGreetingPicturesTurnThrough)
{
    // An unset, non-numeric, zero or negative variable falls back to one turn per picture, so
    // turns stays above 0 for the division further down.
    const int turns = qEnvironmentVariableIntValue("GS_BENCH_TURNS") > 0
                          ? qEnvironmentVariableIntValue("GS_BENCH_TURNS")
                          : kPictures;
    registerOrderServices();
    // The cache is registered again with a directory inside the test's temporary one. The wait
    // below counts the files there to learn when every picture has been stored.
    registry->unregister<ImageCacheManager>();
    registry->registerLazySingleton<ImageCacheManager>([dir = tempDir.filePath("images")] {
        return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir);
    });
    // Drawn beforehand onto disk, so neither drawing nor holding them counts.
    const QString pictures = tempDir.filePath("pictures");
    QDir().mkpath(pictures);
    // The hue n * 360 / 200 runs from 0 to 358 in steps of 1 or 2, so no two pictures share one.
    // Each file closes at the end of its pass, before the server can read it.
    for (int n = 0; n < kPictures; ++n) {
        QFile file(pictures + QStringLiteral("/%1.png").arg(n));
        file.open(QIODevice::WriteOnly);
        file.write(TestImages::greeting(QSize(1920, 1080),
                                        QColor::fromHsv(n * 360 / kPictures, 160, 200)));
    }
    LoopbackHttpServer http;
    // Each request reads its file afresh: the server runs in the measured process, so pictures
    // held by it would count towards the carousel's memory.
    http.server().route("/greeting/<arg>", [pictures](const QString &name) {
        QFile file(pictures + QLatin1Char('/') + name);
        file.open(QIODevice::ReadOnly);
        return QHttpServerResponse("image/png", file.readAll());
    });
    nlohmann::ordered_json urls = nlohmann::ordered_json::array();
    for (int n = 0; n < kPictures; ++n)
        urls.push_back(http.url(QStringLiteral("/greeting/%1.png").arg(n)).toStdString());
    service<ServiceAppContext>().setContext(
        AppContext::fromJson({{"orderOpened", false}, {"greetingPromoImages", urls}}));

    service<ServiceDisplayScale>().init(DisplayMetrics{QSize(1920, 1080), 1});
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    CachedImageProvider::install(engine);
    QQmlComponent component(&engine);
    component.setData("import GuestScreen\nWidgetIdle { width: 1920; height: 1080 }",
                      QUrl(QStringLiteral("file:///bench.qml")));
    std::unique_ptr<QObject> created(component.create());
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(created.get());
    QQuickWindow window;
    window.resize(1920, 1080);
    // setParentItem sets the visual parent only, so created still owns the item. The window is
    // declared later and is therefore destroyed first.
    root->setParentItem(window.contentItem());
    window.show();
    auto *idle = root->findChild<IdleController *>();
    ASSERT_TRUE(idle);

    // The preload of every picture settles first.
    ASSERT_TRUE(waitFor(
        [&] { return QDir(tempDir.filePath("images")).entryList(QDir::Files).size() == kPictures; },
        std::chrono::minutes(5)));
    // VmHWM is a high-water mark that does not fall during the run, so the second reading is equal
    // or higher; the difference is what the turns added to the peak.
    const qint64 afterPreloadKb = statusKb("VmHWM:");
    const double cpuStart = cpuSeconds();
    for (int turn = 0; turn < turns; ++turn) {
        idle->autoScroll().tick();
        // Waiting spins the event loop, which the animation and the loading need in order to run.
        // The extra 100 ms leave room for a slide to finish before the next tick.
        QTest::qWait(int(CarouselAutoScroll::kSlideDuration.count()) + 100);
    }
    // Covers all that the process did between the two readings, the loopback server included.
    const double cpuPerTurn = (cpuSeconds() - cpuStart) / turns;
    std::printf("pictures: %d distinct 1920x1080, turns: %d\n", kPictures, turns);
    std::printf("peak RSS after preload: %lld MiB, after the turns: %lld MiB, now: %lld MiB\n",
                afterPreloadKb / 1024, statusKb("VmHWM:") / 1024, statusKb("VmRSS:") / 1024);
    std::printf("CPU per carousel turn (slide + next picture): %.1f ms\n", cpuPerTurn * 1000);
    std::printf("disk cache: %lld MiB of %lld MiB\n",
                service<ImageCacheManager>().diskCache().totalBytes() / (1024 * 1024),
                service<ImageCacheManager>().diskCache().maxBytes() / (1024 * 1024));
}
