#include <algorithm>
#include <cstdio>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include "app/di.h"
#include "configs/config_product.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/stop_signals.h"
#include "views/app_window.h"
#include "views/guest_display_placement.h"

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

// "--self-test": start offscreen, wait for the first frame, exit 0; any warning on the way
// (a QML error, a missing component) fails it.
constexpr auto kSelfTestFlag = "--self-test";

int g_selfTestWarnings = 0;
QtMessageHandler g_chainedHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++g_selfTestWarnings;
    if (g_chainedHandler)
        g_chainedHandler(type, context, message);
}

#ifdef GS_TEST_HOOKS
// Test builds only: GUEST_SCREEN_TEST_HANG_AFTER_MS blocks the UI thread for good that long
// after the window is up, so a test can watch the watchdog notice.
void hangIfAsked()
{
    const int after = qEnvironmentVariableIntValue("GUEST_SCREEN_TEST_HANG_AFTER_MS");
    if (after <= 0)
        return;
    QTimer::singleShot(after, qApp, [] {
        logI(QStringLiteral("App: тестовое зависание потока интерфейса"));
        for (;;)
            QThread::sleep(1);
    });
}
#endif

QCoro::Task<> run(QStringList args, QQmlApplicationEngine &engine, bool selfTest)
{
    try {
        co_await AppWindow::start(std::make_shared<ConfigProduct>(), std::move(args), engine);
    } catch (const std::exception &e) {
        logE(QStringLiteral("Start-up failed"), e);
        std::fprintf(stderr, "Start-up failed: %s\n", e.what());
        QCoreApplication::exit(1);
        co_return;
    }
#ifdef GS_TEST_HOOKS
    hangIfAsked();
#endif
    if (!selfTest)
        co_return;
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        std::fprintf(stderr, "self-test: no root window\n");
        QCoreApplication::exit(1);
        co_return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, qApp, [window] {
        const QString display = GuestDisplayPlacement::describe(
            window->screen() ? window->screen()->name() : QString(), window->geometry());
        std::fprintf(stdout, "self-test: first frame presented on %s, %d warning(s)\n",
                     qPrintable(display), g_selfTestWarnings);
        QCoreApplication::exit(g_selfTestWarnings == 0 ? 0 : 1);
    });
    window->update();
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Pictures are decoded on pool threads, which glibc would give arenas of their own; memory
    // freed there stays with them, and a screen that runs for months creeps up in size.
    mallopt(M_ARENA_MAX, 2);
    // A decoded picture takes megabytes. Left to itself, glibc raises its mapping threshold to
    // the largest block freed, so after the first picture every later one comes from the heap,
    // whose freed pages mostly stay with the process: the screen kept its high-water mark of
    // pictures for good. A fixed threshold keeps each large block in a mapping of its own,
    // given back the moment the picture goes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The platform has to be chosen before the application exists.
    const bool selfTest = std::any_of(
        argv + 1, argv + argc, [](const char *arg) { return qstrcmp(arg, kSelfTestFlag) == 0; });
    if (selfTest) {
        // The offscreen platform may come with its options (a configuration of displays).
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }

    QGuiApplication app(argc, argv);
    // The words as Qt decoded them, after it took its own options: on Windows from the wide
    // command line, so a Cyrillic restaurant name survives (the local code page would turn it
    // into "?").
    QStringList args = QCoreApplication::arguments().mid(1);
    args.removeAll(QString::fromLatin1(kSelfTestFlag));
    QCoreApplication::setOrganizationName(QStringLiteral("GuestScreen"));
    QCoreApplication::setApplicationName(QStringLiteral("guest-screen"));

    auto engine = std::make_unique<QQmlApplicationEngine>();
    if (selfTest) {
        QTimer::singleShot(30000, &app, [] {
            std::fprintf(stderr, "self-test: no frame within 30 s\n");
            QCoreApplication::exit(1);
        });
    }
    if (selfTest)
        g_chainedHandler = qInstallMessageHandler(countWarnings);
    // A service manager or an installer stops the screen by a signal; it stops as when its
    // window is closed.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, [](const QString &name) {
        logI(QStringLiteral("App: остановка по сигналу[%1]").arg(name));
        QCoreApplication::quit();
    });
    auto task = run(std::move(args), *engine, selfTest);
    const int code = app.exec();
    logI(QStringLiteral("App: остановка кодВыхода[%1]").arg(code));
    // The views go first, then the services, while the application and the logger's statics
    // still exist: left to the exit handlers, the registry would dispose its services (which log
    // as they go) after those statics were gone.
    engine.reset();
    // Between the two, while the services that label the log still stand: what was logged since
    // the last push would die with the process.
    shutDownServices();
    return code;
}
