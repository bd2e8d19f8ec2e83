/*
 * Checks which QML engine errors reach the log and the error reporter. The fixture serves good and
 * bad pictures from a loopback server, shortens the download deadline, and installs the engine
 * hook with its route to the reporter. Tests load pictures through show() and then compare the
 * cached log lines and the reporter's captured signal. A failed cached picture must leave one
 * error line per showing and no report, while other engine errors must be both logged and
 * reported.
 */
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include "app/error_hooks.h"
#include "qml_view_test.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/loopback_http_server.h"
#include "support/test_images.h"
#include "views/engine_error_hook.h"
#include "views/widgets/cached_images.h"

namespace {

using namespace std::chrono_literals;

// The QML engine's errors as the window routes them, next to pictures that fail in every way the
// image layer knows: the server says 404, sends a page instead of a picture, or never answers.
class EngineErrorHookTest : public QmlViewTest
{
protected:
    void SetUp() override
    {
        QmlViewTest::SetUp();
        registry->unregister<ImageCacheManager>();
        ImageCacheManager::Limits limits;
        // Without a short deadline the picture that is never answered would hold up each of its
        // turns.
        limits.downloadDeadline = 300ms;
        // The factory runs at the first request, maybe after SetUp has returned, so it captures
        // the directory and the limits by value.
        registry->registerLazySingleton<ImageCacheManager>(
            [dir = tempDir.filePath("images"), limits] {
                return std::make_shared<ImageCacheManager>(service<QNetworkAccessManager>(), dir,
                                                           limits);
            });
        http.server().route("/picture.png", [] {
            return QHttpServerResponse("image/png", TestImages::png(QSize(8, 8), Qt::blue));
        });
        // Answers with an image content type but an HTML body, so the failure shows only when the
        // data is decoded.
        http.server().route("/page.png", [] {
            return QHttpServerResponse("image/png", QByteArray("<html>no picture</html>"));
        });
        http.server().route(
            "/silent.png", [this](const QHttpServerRequest &, QHttpServerResponder &&responder) {
                // Keeping the responder leaves the request open without an answer until TearDown
                // clears the list.
                held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
            });
        createView(R"(
import QtQuick

Item {
    function fail() { return missingName.length }

    // With a property of its own, as the screen's pictures have: the engine then names the
    // type "QQuickImage*" in its warnings.
    Image { objectName: "picture"; asynchronous: true; property bool shown: true }
}
)");
        // Stops the engine from printing its warnings itself; they are still emitted for the hook.
        engine->setOutputWarningsToStandardError(false);
        EngineErrorHook::install(*engine);
        ErrorHooks::reportTo([] { return &service<ErrorReporter>(); });
        picture = view->findChild<QObject *>(QStringLiteral("picture"));
        ASSERT_TRUE(picture);
    }
    void TearDown() override
    {
        held.clear();
        // The lambda set in SetUp looks the reporter up in the registry, so it is withdrawn before
        // the base class tears down.
        ErrorHooks::reportTo({});
        QmlViewTest::TearDown();
    }

    // Shows `source` and waits until the picture is on screen or failed; true when it failed.
    bool show(const QUrl &source)
    {
        picture->setProperty("source", source);
        // The picture loads asynchronously, so the status is polled. An empty source stays at
        // status 0 and never settles, so `source` must not be empty.
        const auto settled = [&] {
            const int status = picture->property("status").toInt();
            return status == kReady || status == kError;
        };
        EXPECT_TRUE(waitFor(settled)) << source.toString().toStdString();
        return picture->property("status").toInt() == kError;
    }

    // Cached log lines at error level that contain `fragment`.
    static QStringList errorLines(const QString &fragment)
    {
        QStringList lines;
        for (const OutputEvent &event : service<LimitedConsoleOutput>().getCash()) {
            const QString line = event.text();
            if (line.contains(QLatin1String(" [E] ")) && line.contains(fragment))
                lines.append(line);
        }
        return lines;
    }

    // These are the values of Image.Ready and Image.Error in QML.
    static constexpr int kReady = 1;
    static constexpr int kError = 3;

    LoopbackHttpServer http;
    std::vector<std::unique_ptr<QHttpServerResponder>> held;
    // Owned by the view and only borrowed here, so it must not be deleted.
    QObject *picture = nullptr;
};

} // namespace

TEST_F(EngineErrorHookTest, FailedPictureEndsInTheImageLayersOneLineAndNoReport)
{
    const struct
    {
        const char *name;
        const char *path;
    } cases[] = {
        {"not found", "/missing.png"},
        {"not a picture", "/page.png"},
        {"no answer", "/silent.png"},
    };
    QSignalSpy reported(&service<ErrorReporter>(), &ErrorReporter::captured);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = http.url(QString::fromLatin1(c.path));
        // Twice, as a carousel shows it again at its next turn.
        for (int turn = 1; turn <= 2; ++turn) {
            ASSERT_TRUE(show(CachedImages::source(url)));
            EXPECT_FALSE(CachedImages::failureOf(url).isEmpty());
            // The log is not cleared between turns, so the count equals the turn: one line after
            // the first, two after the second. A further error line from the engine naming the
            // same address would break it.
            EXPECT_EQ(errorLines(url).size(), turn) << errorLines(url).join('\n').toStdString();
            // Setting an unchanged source would load nothing, so it is emptied to make the second
            // turn a real one.
            picture->setProperty("source", QUrl());
        }
    }
    // Comparing the joined text with "" prints the unexpected lines when it fails.
    EXPECT_EQ(errorLines(QStringLiteral("Unhandled error")).join('\n').toStdString(), "");
    EXPECT_EQ(reported.count(), 0);
    // A picture that loads says nothing at all.
    ASSERT_FALSE(show(CachedImages::source(http.url("/picture.png"))));
    EXPECT_EQ(errorLines(http.url("/picture.png")).join('\n').toStdString(), "");
}

TEST_F(EngineErrorHookTest, EveryOtherEngineErrorIsStillLoggedAndReported)
{
    const struct
    {
        const char *name;
        // Each case gets both objects and uses the one its error comes from.
        std::function<void(QObject &view, QObject &picture)> raise;
        const char *text;
    } cases[] = {
        {"a picture outside the cache",
         [](QObject &, QObject &picture) {
             picture.setProperty("source", QUrl(QStringLiteral("file:///nowhere/picture.png")));
         },
         "file:///nowhere/picture.png"},
        {"a script error",
         [](QObject &view, QObject &) { QMetaObject::invokeMethod(&view, "fail"); },
         "missingName is not defined"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case starts from zero, so the wait for one report cannot be met by
        // the case before.
        QSignalSpy reported(&service<ErrorReporter>(), &ErrorReporter::captured);
        c.raise(*view, *picture);
        ASSERT_TRUE(waitFor([&] { return reported.count() == 1; }));
        EXPECT_TRUE(reported.front().at(1).toString().contains(QString::fromLatin1(c.text)))
            << reported.front().at(1).toString().toStdString();
        // Lines of earlier cases are still in the log, so they are narrowed to this case's text
        // before counting.
        const QStringList lines = errorLines(QStringLiteral("Unhandled error: "));
        EXPECT_EQ(lines.filter(QString::fromLatin1(c.text)).size(), 1)
            << lines.join('\n').toStdString();
    }
}
