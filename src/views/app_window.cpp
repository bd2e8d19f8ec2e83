/*
 * Brings up the root QML window and ties it to the services that follow its size and its frames.
 * start() hands the core's start-up a callback, which prepares the engine and then mounts the
 * window through instanceApp(). load() yields the window or null, and bind() accepts both: the
 * display scale is initialised either way, while the frame and resize connections need a window.
 */
#include "app_window.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/di.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_watchdog.h"
#include "configs/deployment_settings.h"
#include "views/engine_error_hook.h"
#include "views/frame_presentation_report.h"
#include "views/guest_display_placement.h"
#include "views/renderer_choice.h"
#include "views/widgets/cached_image_provider.h"

QCoro::Task<> AppWindow::start(std::shared_ptr<Config> config, QStringList args,
                               QQmlApplicationEngine &engine)
{
    // `engine` is captured by reference, so it must outlive the start-up that runs this callback.
    co_await startApp(std::move(config), std::move(args), [&engine] {
        EngineErrorHook::install(engine);
        instanceApp(engine);
    });
}

QQuickWindow *AppWindow::load(QQmlApplicationEngine &engine, const Services &services)
{
    // The import path, image provider and renderer choice come before engine.load(), which builds
    // the root object from them.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    CachedImageProvider::install(engine);
    RendererChoice::apply(services.deployment);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/Main.qml")));
    // Null covers two cases: nothing was loaded, or the first root object is not a QQuickWindow.
    return engine.rootObjects().isEmpty()
               ? nullptr
               : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

std::shared_ptr<GuestDisplayPlacement> AppWindow::placeOnGuestDisplay(QQuickWindow *window,
                                                                      const Services &services)
{
    return std::make_shared<GuestDisplayPlacement>(
        services.deployment.value(DeploymentSettings::guestDisplay), window);
}

void AppWindow::bind(QQuickWindow *window, const Services &services)
{
    initDisplayScale(window, services.displayScale);
    if (!window)
        return;
    watchFrames(window, services);
    if (services.deployment.isOn(DeploymentSettings::reportFrames))
        new FramePresentationReport(window, services.bus, services.rabbit);
    // The root is laid out anew for every new window size; so is the scale.
    const auto rescale = [window, &displayScale = services.displayScale] {
        // The capture binds to the display scale service itself, not to `services`, so that struct
        // may be gone by the next resize; the service may not.
        initDisplayScale(window, displayScale);
    };
    QObject::connect(window, &QWindow::widthChanged, window, rescale);
    QObject::connect(window, &QWindow::heightChanged, window, rescale);
}

void AppWindow::watchFrames(QQuickWindow *window, const Services &services)
{
    ServiceWatchdog *watchdog = &services.watchdog;
    // Frames may be rendered on a thread of their own; the watchdog hears of them on the UI
    // thread, in order.
    QObject::connect(window, &QQuickWindow::beforeRendering, watchdog,
                     &ServiceWatchdog::onFrameBegun, Qt::QueuedConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, watchdog,
                     &ServiceWatchdog::onFramePresented, Qt::QueuedConnection);
    // The single-shot flag drops this connection after its first delivery, while the one above
    // stays for later frames.
    QObject::connect(window, &QQuickWindow::frameSwapped, watchdog,
                     &ServiceWatchdog::onFirstFramePresented,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Not forced into the queue like the frame signals: the event loop is ending, and a queued
    // call could go undelivered.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, watchdog, &ServiceWatchdog::onStopping);
    ServiceCrashLoop *crashLoop = &services.crashLoop;
    QObject::connect(window, &QQuickWindow::frameSwapped, crashLoop,
                     &ServiceCrashLoop::onFramePresented, Qt::QueuedConnection);
}

void AppWindow::initDisplayScale(QQuickWindow *window, ServiceDisplayScale &displayScale)
{
    std::optional<DisplayMetrics> metrics;
    // The size is in device-independent pixels, so the ratio goes with it: 1280x720 at 1.5 covers
    // 1920x1080 physical pixels.
    if (window)
        metrics = DisplayMetrics{window->size(), window->devicePixelRatio()};
    displayScale.init(metrics);
}
