#include "app_window.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/app.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_terminals.h"
#include "app/services/service_watchdog.h"
#include "configs/config.h"
#include "support/registry/registry.h"
#include "views/engine_error_hook.h"
#include "views/frame_presentation_report.h"
#include "views/guest_display_placement.h"
#include "views/renderer_choice.h"
#include "views/widgets/cached_image_provider.h"
#include "views/widgets/view_alert_presenter.h"

QCoro::Task<> AppWindow::start(std::shared_ptr<Config> config, QStringList args,
                               QQmlApplicationEngine &engine)
{
    co_await App::start(std::move(config), std::move(args), [&engine] {
        EngineErrorHook::install(engine);
        instanceApp(engine);
    });
}

void AppWindow::instanceApp(QQmlApplicationEngine &engine)
{
    registerAlertPresenter();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    CachedImageProvider::install(engine);
    RendererChoice::apply(service<Config>().deployment());
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window)
        placeOnGuestDisplay(window);
    initDisplayScale(window);
    if (!window)
        return;
    watchFrames(window);
    if (service<Config>().deployment().isOn(DeploymentSettings::reportFrames))
        new FramePresentationReport(window);
    // The root is laid out anew for every new window size; so is the scale.
    const auto rescale = [window] { initDisplayScale(window); };
    QObject::connect(window, &QWindow::widthChanged, window, rescale);
    QObject::connect(window, &QWindow::heightChanged, window, rescale);
}

void AppWindow::registerAlertPresenter()
{
    Registry &registry = Registry::current();
    auto presenter = std::make_shared<ViewAlertPresenter>(
        [] { return service<ServiceTerminals>().isOperational(); });
    registry.registerSingleton<ViewAlertPresenter>(presenter);
    registry.registerSingleton<AlertPresenter>(presenter);
}

void AppWindow::placeOnGuestDisplay(QQuickWindow *window)
{
    auto placement = std::make_shared<GuestDisplayPlacement>(
        service<Config>().deployment().value(DeploymentSettings::guestDisplay), window);
    Registry::current().registerSingleton<GuestDisplayPlacement>(placement);
    placement->start();
}

void AppWindow::watchFrames(QQuickWindow *window)
{
    ServiceWatchdog *watchdog = &service<ServiceWatchdog>();
    // Frames may be rendered on a thread of their own; the watchdog hears of them on the UI
    // thread, in order.
    QObject::connect(window, &QQuickWindow::beforeRendering, watchdog,
                     &ServiceWatchdog::onFrameBegun, Qt::QueuedConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, watchdog,
                     &ServiceWatchdog::onFramePresented, Qt::QueuedConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, watchdog,
                     &ServiceWatchdog::onFirstFramePresented,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, watchdog, &ServiceWatchdog::onStopping);
    ServiceCrashLoop *crashLoop = &service<ServiceCrashLoop>();
    QObject::connect(window, &QQuickWindow::frameSwapped, crashLoop,
                     &ServiceCrashLoop::onFramePresented, Qt::QueuedConnection);
}

void AppWindow::initDisplayScale(QQuickWindow *window)
{
    std::optional<DisplayMetrics> metrics;
    if (window)
        metrics = DisplayMetrics{window->size(), window->devicePixelRatio()};
    service<ServiceDisplayScale>().init(metrics);
}
